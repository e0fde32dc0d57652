// Frame times of one play-through in headless Chromium (WebGL on SwiftShader) beside the
// desktop program's (GL ES on llvmpipe) at LP_NUM_THREADS=1 and at llvmpipe's default, all at
// 960 x 640 with the same seed and driver script. bench/web-frame-time.sh sets up and runs it.
//   node web-frame-time.js --site=build/web/site --gearbay=build/default/gearbay [--car=2] [--seed=7]
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve, launch, openPage, started, runScript } = require('../tests/web/support');

const options = { car: '2', seed: '7' };
for (const arg of process.argv.slice(2)) {
  const m = /^--([a-z]+)=(.*)$/.exec(arg);
  if (!m) {
    console.error(`web-frame-time.js: unknown argument ${arg}`);
    process.exit(2);
  }
  options[m[1]] = m[2];
}
if (!options.site || !options.gearbay) {
  console.error('usage: node web-frame-time.js --site=DIR --gearbay=PATH [--car=N] [--seed=N]');
  process.exit(2);
}
// From the menu through the car's stations and the finale back to the menu, between two dumps
// whose frame numbers give the frames run.
const play = (dir) => `goto MainScene\ndump ${dir}/first.json\nautoplay ${options.car}\n` +
                      `expect-scene MainScene\ndump ${dir}/last.json\n`;

// The FrameStats line printed once a second: frames per second, draw calls, and the
// p50/p95/p99/max of the whole frame in ms.
const FOUR = '([\\d.]+)/([\\d.]+)/([\\d.]+)/([\\d.]+)';
const LINE = new RegExp(`^stats: ([\\d.]+) fps, ([\\d.]+) draw calls per frame, ` +
                        `ms p50/p95/p99/max: frame ${FOUR}`);

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return NaN;
  const half = Math.floor(v.length / 2);
  return v.length % 2 ? v[half] : (v[half - 1] + v[half]) / 2;
}

// The wall time of the play-through over its frames, on both sides alike: each frame's work
// and, since both sides draw thousands of frames back to back, the rasteriser's too. Beside
// it the program's own once-a-second lines after the first second.
function summary({ lines, frames, ms }) {
  const seconds = lines.map((l) => LINE.exec(l)).filter(Boolean).slice(1).map((m) => m.slice(1).map(Number));
  return {
    frames,
    seconds: ms / 1000,
    mean: ms / frames,
    lines: seconds.length,
    p50: median(seconds.map((s) => s[2])),
    p99: median(seconds.map((s) => s[4])),
    worst: seconds.length ? Math.max(...seconds.map((s) => s[4])) : NaN,
  };
}

function desktop(threads) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gearbay-bench-'));
  fs.writeFileSync(path.join(dir, 'play.txt'), play(dir));
  const env = { ...process.env, SDL_AUDIODRIVER: 'dummy' };
  if (threads) env.LP_NUM_THREADS = threads;
  else delete env.LP_NUM_THREADS;
  const args = ['--headless', '--render-every-frame', '--stats', '--seed', options.seed,
                '--window', '960x640', '--script', path.join(dir, 'play.txt')];
  const begun = process.hrtime.bigint();
  const out = execFileSync(options.gearbay, args, { env, encoding: 'utf8', maxBuffer: 64 << 20 });
  const ms = Number(process.hrtime.bigint() - begun) / 1e6;
  const frame = (name) => JSON.parse(fs.readFileSync(path.join(dir, name), 'utf8')).frame;
  return { lines: out.split('\n'), frames: frame('last.json') - frame('first.json'), ms };
}

// SwiftShader spreads its work over threads of its own; LP_NUM_THREADS is llvmpipe's alone,
// so the one-core row runs the whole browser on one CPU instead.
function oneCore() {
  const wrapper = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'gearbay-bench-')), 'chromium');
  const browser = process.env.CHROMIUM || '/usr/bin/chromium';
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c 0 '${browser}' "$@"\n`, { mode: 0o755 });
  return wrapper;
}

async function web(executable) {
  const server = await serve(options.site);
  const browser = await launch([], executable);
  try {
    const r = await openPage(browser, server.url);
    await started(r, `?seed=${options.seed}&stats`);
    r.console.length = 0;  // the lines of the start and the page's own frames before the script
    const run = await r.page.evaluate((text) => {
      const begun = performance.now();
      const error = Module.ccall('gearbay_run_script', 'string', ['string'], [text]);
      // WebGL runs in the browser's GPU process: reading a pixel waits for what is still queued.
      const gl = Module.canvas.getContext('webgl');
      if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      const ms = performance.now() - begun;
      const frame = (f) => JSON.parse(new TextDecoder().decode(Module.FS.readFile(f))).frame;
      return { error, ms, frames: error ? 0 : frame('/last.json') - frame('/first.json') };
    }, play(''));
    if (run.error) throw new Error(`the play-through stopped: ${run.error}`);
    return { lines: r.console, frames: run.frames, ms: run.ms };
  } finally {
    await browser.close();
    await server.close();
  }
}

(async () => {
  const runs = [
    ['desktop, LP_NUM_THREADS=1', () => desktop('1')],
    ['desktop, llvmpipe default', () => desktop(null)],
    ['web, SwiftShader', () => web()],
    ['web, SwiftShader, one core', () => web(oneCore())],
  ];
  const rows = [];
  for (const [name, run] of runs) rows.push([name, summary(await run())]);
  const f = (v, width) => (Number.isFinite(v) ? v.toFixed(1) : '-').padStart(width);
  console.log(`one play-through of car ${options.car}, seed ${options.seed}, 960 x 640 (ms)`);
  console.log('run                         frames  wall s  wall/frame |' +
              ' stats lines  p50 (median)  p99 (median)  p99 (worst)');
  for (const [name, s] of rows) {
    console.log(`${name.padEnd(26)} ${String(s.frames).padStart(7)} ${f(s.seconds, 7)} ${f(s.mean, 11)} | ` +
                `${String(s.lines).padStart(11)} ${f(s.p50, 13)} ${f(s.p99, 13)} ${f(s.worst, 12)}`);
  }
})().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
