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
// From the menu through the car's stations and the finale back to the menu.
const script = `goto MainScene\nautoplay ${options.car}\nexpect-scene MainScene\n`;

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

// Both sides summed up alike from their once-a-second lines (the pooled line the desktop
// prints at its end covers only the scene it ends in); the first second is left out.
function summary(name, lines) {
  const seconds = lines.map((l) => LINE.exec(l)).filter(Boolean).slice(1).map((m) => m.slice(1).map(Number));
  if (!seconds.length) throw new Error(`${name}: fewer than two statistics lines`);
  return {
    seconds: seconds.length,
    fps: median(seconds.map((s) => s[0])),
    p50: median(seconds.map((s) => s[2])),
    p99: median(seconds.map((s) => s[4])),
    worst: Math.max(...seconds.map((s) => s[4])),
  };
}

function desktop(threads) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'gearbay-bench-')), 'play.txt');
  fs.writeFileSync(file, script);
  const env = { ...process.env, SDL_AUDIODRIVER: 'dummy' };
  if (threads) env.LP_NUM_THREADS = threads;
  else delete env.LP_NUM_THREADS;
  const args = ['--headless', '--render-every-frame', '--stats', '--seed', options.seed,
                '--window', '960x640', '--script', file];
  const out = execFileSync(options.gearbay, args, { env, encoding: 'utf8', maxBuffer: 64 << 20 });
  return out.split('\n');
}

async function web() {
  const server = await serve(options.site);
  const browser = await launch();
  try {
    const r = await openPage(browser, server.url);
    await started(r, `?seed=${options.seed}&stats`);
    r.console.length = 0;  // the lines of the start and the page's own frames before the script
    const error = await runScript(r.page, script);
    if (error) throw new Error(`the play-through stopped: ${error}`);
    return r.console;
  } finally {
    await browser.close();
    await server.close();
  }
}

(async () => {
  const runs = [
    ['desktop, LP_NUM_THREADS=1', () => desktop('1')],
    ['desktop, llvmpipe default', () => desktop(null)],
    ['web, SwiftShader', web],
  ];
  const rows = [];
  for (const [name, run] of runs) rows.push([name, summary(name, await run())]);
  console.log(`one play-through of car ${options.car}, seed ${options.seed}, 960 x 640; ` +
              'frame times in ms over the seconds after the first');
  console.log('run                        seconds   fps  p50 (median)  p99 (median)  p99 (worst)');
  for (const [name, s] of rows) {
    const figures = [s.fps.toFixed(0).padStart(5), s.p50.toFixed(1).padStart(13),
                     s.p99.toFixed(1).padStart(13), s.worst.toFixed(1).padStart(12)];
    console.log(`${name.padEnd(26)} ${String(s.seconds).padStart(7)} ${figures.join(' ')}`);
  }
})().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
