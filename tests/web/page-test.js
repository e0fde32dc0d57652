// The game's page in the system Chromium: it starts cleanly, draws what the desktop draws,
// takes real touches, plays a car through, follows Escape, a hidden tab and a lost context,
// fetches the picture set its screen needs and says plainly when it cannot start.
//   node page-test.js [CASE...] --site=build/web/site --desktop=build/default/gearbay --out=DIR
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch, openPage, settle, started, runScript, readFile, dump, findNode, main, expectClean } =
  require('./support');

// Two rasterisers (SwiftShader here, llvmpipe for the desktop) round a little differently
// along outlines and in scaled pictures: measured, the same frame differs by 0.03 levels on
// average, at most 9 levels, and no pixel by more than 16. The menu one frame later differs by
// 0.27 levels on average with 0.65% of pixels over 16, and a missing picture or a shifted layer
// by far more; the bounds sit between the two.
const MEAN_LEVELS = 0.15;     // mean absolute difference per channel, 0-255
const FAR_LEVELS = 16;        // a pixel this far off in any channel counts as different
const FAR_FRACTION = 0.0005;  // at most this share of pixels may be different

function outDir(options) {
  const dir = options.out || fs.mkdtempSync(path.join(os.tmpdir(), 'gearbay-web-'));
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

// Decodes two PNGs in a blank page and compares their pixels there.
async function comparePictures(browser, first, second) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([a, b, far]) => {
      async function pixels(base64) {
        const image = new Image();
        image.src = 'data:image/png;base64,' + base64;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d', { willReadFrequently: true });
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, canvas.width, canvas.height);
      }
      const [p, q] = [await pixels(a), await pixels(b)];
      if (p.width !== q.width || p.height !== q.height) {
        return { size: `${p.width}x${p.height} against ${q.width}x${q.height}` };
      }
      let sum = 0, farPixels = 0, translucent = 0;
      for (let i = 0; i < p.data.length; i += 4) {
        let most = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(p.data[i + c] - q.data[i + c]);
          sum += d;
          most = Math.max(most, d);
        }
        if (most > far) ++farPixels;
        if (p.data[i + 3] !== 255) ++translucent;
      }
      const count = p.width * p.height;
      return { mean: sum / (count * 3), far: farPixels / count, translucent };
    }, [first.toString('base64'), second.toString('base64'), FAR_LEVELS]);
  } finally {
    await page.close();
  }
}

// The canvas in design points: where a design point (origin bottom-left) is on the page.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x * box.width) / 960, y: box.top + ((640 - y) * box.height) / 640 };
}

async function waitForScene(page, scene, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = '';
  while (Date.now() < until) {
    last = (await dump(page)).scene;
    if (last === scene) return;
    await page.waitForTimeout(200);
  }
  throw new Error(`still ${last} after ${seconds} s, not ${scene}`);
}

const cases = {
  // Every name the program takes from the address reaches it, and one it does not take is
  // kept from it (the program refuses to start on an unknown argument).
  'starts-cleanly': {
    async run({ browser, url }) {
      const r = await openPage(browser, url);
      await started(r, '?seed=7&fit=letterbox&stats&colour=red');
      const look = await r.page.evaluate(() => ({
        canvas: getComputedStyle(Module.canvas).visibility,
        scrolls: document.documentElement.scrollWidth > innerWidth ||
                 document.documentElement.scrollHeight > innerHeight,
      }));
      if (look.canvas !== 'visible') throw new Error(`canvas is ${look.canvas} after the start`);
      if (look.scrolls) throw new Error('the page scrolls');
      // Frames of the page's own loop after the start, and the once-a-second statistics.
      await r.page.waitForTimeout(2500);
      if (!r.console.some((line) => line.startsWith('stats: '))) {
        throw new Error('no statistics line on the console with ?stats');
      }
      const opacity = await r.page.evaluate(() =>
        getComputedStyle(document.getElementById('loader')).opacity);
      if (Number(opacity) !== 0) throw new Error(`the loader still shows (opacity ${opacity})`);
      expectClean(r, 'a normal start');
    },
  },

  // The same frame of the main menu as the desktop program draws at the same seed.
  'menu-like-desktop': {
    async run({ browser, url, options }) {
      if (!options.desktop) throw new Error('needs --desktop=PATH of the desktop program');
      const out = outDir(options);
      const script = 'goto MainScene\nframes 90\n';
      const reference = path.join(out, 'desktop-menu.png');
      fs.writeFileSync(path.join(out, 'menu.txt'), `${script}screenshot ${reference}\n`);
      execFileSync(options.desktop, ['--headless', '--seed', '7', '--window', '960x640', '--script',
                                     path.join(out, 'menu.txt')], { stdio: 'inherit' });
      const r = await openPage(browser, url);
      await started(r, '?seed=7');
      // Read in the same task as the frame is drawn, before the page's loop draws another.
      const frame = await r.page.evaluate((s) => {
        const error = Module.ccall('gearbay_run_script', 'string', ['string'], [s]);
        return { error, png: Module.canvas.toDataURL('image/png') };
      }, script);
      if (frame.error) throw new Error(`script: ${frame.error}`);
      const web = Buffer.from(frame.png.split(',')[1], 'base64');
      fs.writeFileSync(path.join(out, 'web-menu.png'), web);
      const desktop = fs.readFileSync(reference);
      const d = await comparePictures(browser, web, desktop);
      const figures = `mean ${d.mean?.toFixed(2)} levels, ` +
                      `${(100 * d.far).toFixed(2)}% of pixels over ${FAR_LEVELS}`;
      console.log(`menu against the desktop: ${d.size || figures} (pictures in ${out})`);
      if (d.size) throw new Error(`sizes differ: ${d.size}`);
      if (d.translucent) throw new Error(`${d.translucent} pixels of the canvas are not opaque`);
      if (d.mean > MEAN_LEVELS || d.far > FAR_FRACTION) {
        throw new Error(`too far from the desktop's: ${figures}`);
      }
      expectClean(r, 'the menu');
    },
  },

  // A real touch on Play, through the page's own input path, leads to the car selection.
  'touch-play': {
    async run({ browser, url }) {
      const r = await openPage(browser, url, { touch: true });
      await started(r, '?seed=7');
      const before = await dump(r.page);
      if (before.scene !== 'MainScene') throw new Error(`starts in ${before.scene}`);
      const play = findNode(before.root, 'playButton');
      if (!play) throw new Error('no playButton in the menu');
      const [x, y, w, h] = play.world;
      const at = await pagePoint(r.page, x + w / 2, y + h / 2);
      await r.page.touchscreen.tap(at.x, at.y);
      await waitForScene(r.page, 'SelectionScene', 30);
      expectClean(r, 'touching Play');
    },
  },

  // The game's own player takes car 2 through every station back to the menu, drawing every
  // frame; the trace shows every picture, sound and particle file was found, and is event for
  // event the desktop program's trace of the same frames at the same seed: the browser plays
  // the very same game. (The desktop host also logs its banner calls; the web host has none.)
  'autoplay-car-2': {
    async run({ browser, url, options }) {
      if (!options.desktop) throw new Error('needs --desktop=PATH of the desktop program');
      const r = await openPage(browser, url);
      await started(r, '?seed=7&trace=/trace.jsonl');
      const refused = await runScript(r.page, 'frames 1\nexpect-scene EndScene\n');
      if (!/^line 2: /.test(refused)) throw new Error(`a failed expectation gave "${refused}"`);
      const play = 'goto MainScene\nautoplay 2\nexpect-scene MainScene\n';
      // The frames run so far, and the play-through, in one task: the page's own loop could
      // run a frame between two.
      const { ranBefore, error } = await r.page.evaluate((p) => {
        const run = (text) => Module.ccall('gearbay_run_script', 'string', ['string'], [text]);
        const dumped = run('dump /before.json\n');
        if (dumped) return { error: `dump: ${dumped}` };
        const before = JSON.parse(new TextDecoder().decode(Module.FS.readFile('/before.json'))).frame;
        return { ranBefore: before, error: run(p) };
      }, play);
      if (error) throw new Error(`autoplay: ${error}`);
      const parse = (text) => text.split('\n').filter(Boolean).map((l) => JSON.parse(l));
      const events = parse(await readFile(r.page, '/trace.jsonl'));
      const missing = events.filter((e) => e.ev === 'missing-asset').map((e) => e.path);
      if (missing.length) throw new Error(`missing assets: ${missing.join(', ')}`);
      const entered = new Set(events.filter((e) => e.ev === 'scene-entered').map((e) => e.name));
      for (const scene of ['SelectionScene', 'CarScratchRemover', 'Car2AssemblingScene', 'EngineScene',
                           'ColorScene', 'EndScene', 'MainScene']) {
        if (!entered.has(scene)) throw new Error(`the trace never enters ${scene}`);
      }

      const out = outDir(options);
      const script = path.join(out, 'autoplay.txt');
      const desktopTrace = path.join(out, 'desktop-trace.jsonl');
      fs.writeFileSync(script, `frames ${ranBefore}\n${play}`);
      execFileSync(options.desktop, ['--headless', '--host', 'desktop', '--seed', '7', '--script', script,
                                     '--trace', desktopTrace], { stdio: 'ignore' });
      fs.writeFileSync(path.join(out, 'web-trace.jsonl'), events.map((e) => JSON.stringify(e)).join('\n'));
      const comparable = (list) => list.filter((e) => !(e.ev === 'log' && e.text.startsWith('host: ')))
        .map(({ t, ...rest }) => JSON.stringify(rest));
      const web = comparable(events), desktop = comparable(parse(fs.readFileSync(desktopTrace, 'utf8')));
      const at = web.findIndex((e, i) => e !== desktop[i]);
      if (at >= 0 || web.length !== desktop.length) {
        const i = at >= 0 ? at : Math.min(web.length, desktop.length);
        throw new Error(`the trace leaves the desktop's at event ${i} of ${web.length} (desktop ` +
                        `${desktop.length}):\n  web     ${web[i]}\n  desktop ${desktop[i]}\n  (traces in ${out})`);
      }
      console.log(`play-through: ${web.length} events, the same as the desktop's`);
      expectClean(r, 'a play-through');
    },
  },

  // What the browser does to a running game reaches it: Escape is the back key, a hidden tab
  // is the background (the music pauses and no frame runs) and a visible one the foreground,
  // and a WebGL context taken away and given back is drawn again as before.
  'lifecycle': {
    async run({ browser, url }) {
      const r = await openPage(browser, url);
      await started(r, '?seed=7&trace=/trace.jsonl');
      const events = async () => (await readFile(r.page, '/trace.jsonl')).split('\n').filter(Boolean)
        .map((l) => JSON.parse(l).ev);
      const frame = async () => {
        const f = await r.page.evaluate(() => {
          const error = Module.ccall('gearbay_run_script', 'string', ['string'], ['frames 1\n']);
          return { error, png: Module.canvas.toDataURL('image/png') };
        });
        if (f.error) throw new Error(`script: ${f.error}`);
        return Buffer.from(f.png.split(',')[1], 'base64');
      };
      const frames = async () => (await dump(r.page)).frame;

      await r.page.keyboard.press('Escape');
      await r.page.waitForTimeout(300);
      if (!(await events()).includes('back')) throw new Error('Escape gave no back key');

      const hide = (hidden) => r.page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible',
                                                            configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await hide(true);
      const hiddenAt = await frames();
      await r.page.waitForTimeout(1000);
      const hiddenAfter = await frames();
      if (hiddenAfter !== hiddenAt) throw new Error(`${hiddenAfter - hiddenAt} frames ran in a hidden tab`);
      if (!(await events()).includes('music-pause')) throw new Error('a hidden tab left the music playing');
      await hide(false);
      await r.page.waitForTimeout(500);
      if (!(await events()).includes('music-resume')) throw new Error('a visible tab left the music paused');
      if ((await frames()) === hiddenAfter) throw new Error('no frame runs once the tab is visible again');

      const before = await frame();
      const lost = await r.page.evaluate(() => new Promise((resolve) => {
        const gl = Module.canvas.getContext('webgl');
        const lose = gl && gl.getExtension('WEBGL_lose_context');
        if (!lose) return resolve('no WEBGL_lose_context');
        Module.canvas.addEventListener('webglcontextrestored', () => resolve(''), { once: true });
        lose.loseContext();
        setTimeout(() => lose.restoreContext(), 300);
      }));
      if (lost) throw new Error(lost);
      await r.page.waitForTimeout(500);
      const after = await frame();
      // The menu moves on meanwhile (the sun, the robot, the beacon); a frame that is not drawn
      // again, or drawn without its pictures, is far further off.
      const d = await comparePictures(browser, before, after);
      if (d.size || d.translucent || d.mean > 6 || d.far > 0.1) {
        throw new Error(`after a lost context: ${d.size || `mean ${d.mean.toFixed(2)}, ` +
                        `${(100 * d.far).toFixed(2)}% far, ${d.translucent} not opaque`}`);
      }
      console.log(`menu before and after a lost context: mean ${d.mean.toFixed(2)} levels, ` +
                  `${(100 * d.far).toFixed(2)}% of pixels over ${FAR_LEVELS}`);
      expectClean(r, 'the browser\'s lifecycle');
    },
  },

  // The 2x pictures are fetched only where the canvas has more than 1.5 pixels a design point.
  'picture-sets': {
    async run({ browser, url }) {
      const table = [
        { viewport: { width: 960, height: 640 }, ratio: 1, twice: false },
        { viewport: { width: 960, height: 640 }, ratio: 2, twice: true },
        { viewport: { width: 1440, height: 960 }, ratio: 1, twice: false },  // exactly 1.5
        { viewport: { width: 1000, height: 980 }, ratio: 1, twice: true },   // tall: 1.53 along y
      ];
      for (const row of table) {
        const what = `${row.viewport.width}x${row.viewport.height} at ratio ${row.ratio}`;
        const r = await openPage(browser, url, row);
        await started(r, '?seed=7');
        for (const pkg of ['/assets-common.data', '/assets-1x.data']) {
          if (!r.requested.includes(pkg)) throw new Error(`${what}: ${pkg} not fetched`);
        }
        const fetched = r.requested.includes('/assets-2x.data');
        const mounted = await r.page.evaluate(() => Module.FS.analyzePath('/assets/@2x/back-btn.png').exists);
        if (fetched !== row.twice || mounted !== row.twice) {
          throw new Error(`${what}: 2x fetched ${fetched}, mounted ${mounted}, wanted ${row.twice}`);
        }
        expectClean(r, what);
        await r.context.close();
      }
    },
  },

  // The bar follows the downloaded bytes alone while the program is held back: part of the
  // way with the 1x pictures still to come, nearly all of it once they are in; then the game
  // starts.
  'progress-bar': {
    async run({ browser, url, options }) {
      const hold = () => {
        let release;
        const held = new Promise((resolve) => { release = resolve; });
        return { held, release };
      };
      const pictures = hold(), program = hold();
      const r = await openPage(browser, url, {
        route: async (page) => {
          const holding = (until) => async (route) => { await until; await route.continue(); };
          await page.route('**/assets-1x.data', holding(pictures.held));
          await page.route('**/gearbay.js', holding(program.held));
        },
      });
      const bar = () => r.page.evaluate(() => ({
        text: document.getElementById('status').textContent,
        width: parseFloat(document.getElementById('fill').style.width),
        state: document.body.dataset.state,
      }));
      await r.page.goto(r.url, { waitUntil: 'commit' });  // the load event waits for the program
      await r.page.waitForFunction(() => parseFloat(document.getElementById('fill').style.width) > 0, null,
                                   { timeout: 30000 });
      const part = await bar();
      if (!(part.width < 85 && /\d+%/.test(part.text)) || part.state !== 'loading') {
        throw new Error(`the 1x pictures held back: bar at ${part.width}%, "${part.text}", ${part.state}`);
      }
      pictures.release();
      await r.page.waitForFunction(() => parseFloat(document.getElementById('fill').style.width) >= 85, null,
                                   { timeout: 30000 });
      const most = await bar();
      if (most.state !== 'loading') throw new Error(`every byte in, the program held back: ${most.state}`);
      program.release();
      const state = await settle(r.page);
      if (state !== 'started') throw new Error(`after the program arrived: ${state}`);
      expectClean(r, 'a slow download');
    },
  },

  // A plain message, and no canvas, whenever the game cannot start.
  'cannot-start': {
    async run({ url }) {
      const table = [
        { what: 'no WebGL', args: ['--disable-webgl', '--disable-3d-apis'], reason: /WebGL/, program: false },
        { what: 'the program gives up', reason: /^No pictures in \/assets$/, program: true,
          route: (page) => page.route('**/gearbay.js', (route) => route.fulfill({
            contentType: 'text/javascript', body: "Module.gearbayFailed('No pictures in /assets');" })) },
        { what: 'a package is missing', reason: /could not be loaded/, program: true,
          route: (page) => page.route('**/assets-1x.data', (route) => route.fulfill({ status: 404 })) },
      ];
      for (const row of table) {
        const browser = await launch(row.args || []);
        try {
          const r = await openPage(browser, url, { route: row.route });
          await r.page.goto(r.url);
          const state = await settle(r.page, 60000);
          const seen = await r.page.evaluate(() => ({
            reason: document.getElementById('reason').textContent,
            failure: getComputedStyle(document.getElementById('failure')).display,
            canvas: getComputedStyle(Module.canvas).visibility,
          }));
          if (state !== 'failed' || !row.reason.test(seen.reason) || seen.failure === 'none' ||
              seen.canvas !== 'hidden') {
            throw new Error(`${row.what}: state ${state}, message "${seen.reason}", canvas ${seen.canvas}`);
          }
          if (r.requested.includes('/gearbay.js') !== row.program) {
            throw new Error(`${row.what}: the program was ${row.program ? 'not ' : ''}fetched`);
          }
        } finally {
          await browser.close();
        }
      }
    },
  },
};

main(cases);
