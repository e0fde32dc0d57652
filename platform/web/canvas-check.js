// Loads canvas-check.html in the system Chromium at device pixel ratios 1 and 2 and fails
// unless the backing store is the canvas's CSS size times the ratio and animation frames run.
//   node canvas-check.js http://127.0.0.1:8765/canvas-check.html
// Needs playwright-core from npm (it drives /usr/bin/chromium and downloads no browser).
const { chromium } = require('playwright-core');

const url = process.argv[2];
if (!url) {
  console.error('usage: node canvas-check.js URL-of-canvas-check.html');
  process.exit(2);
}

const sizes = /canvas (\d+)x(\d+) css, ratio ([\d.]+), drawable (\d+)x(\d+)/g;

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // SwiftShader: WebGL with no GPU, as on CI.
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  let failed = false;
  for (const ratio of [1, 2]) {
    const page = await browser.newPage({ viewport: { width: 960, height: 640 }, deviceScaleFactor: ratio });
    page.on('pageerror', (e) => { console.error(`ratio ${ratio}: ${e}`); failed = true; });
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById('log').textContent.includes('frames 120'),
                               null, { timeout: 20000 });
    const log = await page.textContent('#log');
    const last = [...log.matchAll(sizes)].pop();
    const ok = last && Number(last[1]) === 960 && Number(last[2]) === 640 && Number(last[3]) === ratio &&
               Number(last[4]) === 960 * ratio && Number(last[5]) === 640 * ratio;
    console.log(`ratio ${ratio}: ${last ? last[0] : 'no size reported'}${ok ? '' : '  <- wrong'}`);
    if (!ok) failed = true;
    await page.close();
  }
  await browser.close();
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
