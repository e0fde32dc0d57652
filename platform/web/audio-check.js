// Drives the web sound backend in the system Chromium and fails at the first call whose
// effect on the page's Web Audio state is not the one the backend promises.
//   node audio-check.js http://127.0.0.1:8765/audio-check.html SOME.mp3
// Needs playwright-core from npm (it drives /usr/bin/chromium and downloads no browser).
const fs = require('fs');
const { chromium } = require('playwright-core');

const [url, mp3] = process.argv.slice(2);
if (!url || !mp3) {
  console.error('usage: node audio-check.js URL-of-audio-check.html SOUND.mp3');
  process.exit(2);
}

let failures = 0;
function expect(what, got, want) {
  const ok = JSON.stringify(got) === JSON.stringify(want);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}: ${JSON.stringify(got)}${ok ? '' : ` (want ${JSON.stringify(want)})`}`);
  if (!ok) failures++;
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  const page = await browser.newPage();
  page.on('pageerror', (e) => { console.error(`page error: ${e}`); failures++; });
  await page.goto(url);
  await page.waitForFunction(() => window.checkReady === true);
  await page.evaluate((bytes) => Module.FS.writeFile('/sound.mp3', new Uint8Array(bytes)), [...fs.readFileSync(mp3)]);

  const call = (name, types, args) => page.evaluate(([n, t, a]) => Module.ccall(n, 'number', t, a), [name, types, args]);
  const state = () => page.evaluate(() => {
    const a = Module.gbAudio;
    const m = a.music;
    return {
      context: a.ctx.state,
      effects: Object.keys(a.effects).map(Number).sort(),
      started: Object.keys(a.effects).filter((id) => a.effects[id].source).map(Number).sort(),
      music: m ? { playing: !!m.source, paused: m.paused, resumedPast: m.offset > 0 } : null,
      master: a.master.gain.value,
      musicVolume: Math.round(a.musicGain.gain.value * 100) / 100,
    };
  });
  const decoded = () => page.evaluate(() => Module.gbAudio.sounds['/sound.mp3']);

  // A person's browser starts the context suspended until the first touch; headless Chromium
  // lets it run at once (and Playwright's calls count as gestures), so it is suspended here.
  await page.evaluate(() => Module.gbAudio.ctx.suspend());
  expect('a missing file', await call('checkPlayEffect', ['string', 'number', 'number'], ['/none.mp3', 0, 1]), 0);
  expect('an effect', await call('checkPlayEffect', ['string', 'number', 'number'], ['/sound.mp3', 0, 2]), 1);
  expect('a loop', await call('checkPlayEffect', ['string', 'number', 'number'], ['/sound.mp3', 1, 3]), 1);
  expect('music', await call('checkPlayMusic', ['string', 'number'], ['/sound.mp3', 1]), 1);
  await decoded();
  expect('before the first touch: one-shots dropped, loop and music wait', await state(), {
    context: 'suspended', effects: [3], started: [3],
    music: { playing: true, paused: false, resumedPast: false }, master: 1, musicVolume: 1,
  });

  await page.mouse.click(10, 10);
  await page.waitForFunction(() => Module.gbAudio.ctx.state === 'running');
  await call('checkPlayEffect', ['string', 'number', 'number'], ['/sound.mp3', 0, 4]);
  await page.waitForFunction(() => Module.gbAudio.effects[4] && Module.gbAudio.effects[4].source);
  expect('after the first touch an effect plays', (await state()).started, [3, 4]);
  await call('checkStopEffect', ['number'], [4]);
  await call('checkStopEffect', ['number'], [99]);
  expect('a stopped effect and an unknown id', (await state()).effects, [3]);
  await call('checkStopAllEffects', [], []);
  expect('every effect stopped', (await state()).effects, []);

  await page.waitForTimeout(300);
  await call('checkPauseMusic', [], []);
  expect('paused music', (await state()).music, { playing: false, paused: true, resumedPast: true });
  await call('checkResumeMusic', [], []);
  expect('resumed music', (await state()).music, { playing: true, paused: false, resumedPast: true });
  await call('checkSetMusicVolume', ['number'], [0.25]);
  await call('checkSetMuted', ['number'], [1]);
  const s = await state();
  expect('muted, music at a quarter', [s.master, s.musicVolume], [0, 0.25]);

  await call('checkPauseAll', [], []);
  await page.waitForFunction(() => Module.gbAudio.ctx.state === 'suspended');
  await call('checkResumeAll', [], []);
  await page.waitForFunction(() => Module.gbAudio.ctx.state === 'running');
  expect('back from the background', (await state()).context, 'running');

  await browser.close();
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
