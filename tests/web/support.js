// What the page tests share: a static server for build/web/site, the system Chromium with
// WebGL through SwiftShader, and a page opened with its console, errors and requests recorded.
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

// Serves files under root only: the request path is decoded, normalised and checked to stay
// inside it, so that ../ or an encoded slash cannot reach other files.
function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let file;
    try {
      const pathname = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      file = path.resolve(base, '.' + path.posix.normalize(pathname));
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'Content-Length': body.length });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

function launch(extraArgs = [], executable = process.env.CHROMIUM || '/usr/bin/chromium') {
  return chromium.launch({
    executablePath: executable,
    // SwiftShader: WebGL with no GPU, as on CI.
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=user-gesture-required', ...extraArgs],
  });
}

// A page whose console errors, uncaught errors, failed and refused requests are kept in
// `problems`, and every requested URL's path in `requested`.
async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 960, height: 640 },
    deviceScaleFactor: options.ratio || 1,
    hasTouch: !!options.touch,
  });
  const page = await context.newPage();
  const record = { page, context, url, problems: [], requested: [], console: [] };
  page.on('console', (msg) => {
    record.console.push(msg.text());
    if (msg.type() === 'error') record.problems.push(`console error: ${msg.text()}`);
  });
  page.on('pageerror', (e) => record.problems.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => record.problems.push(`failed: ${r.url()} ${r.failure().errorText}`));
  page.on('request', (r) => record.requested.push(new URL(r.url()).pathname));
  page.on('response', (r) => {
    if (r.status() >= 400) record.problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  if (options.route) await options.route(page);
  return record;
}

// Waits for the page to say the game started or failed; returns which.
async function settle(page, timeout = 180000) {
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', null,
                             { timeout, polling: 100 });
  return page.evaluate(() => document.body.dataset.state);
}

async function started(record, query = '') {
  await record.page.goto(record.url + query);
  const state = await settle(record.page);
  if (state !== 'started') {
    const reason = await record.page.textContent('#reason');
    throw new Error(`the game did not start: ${reason}\n${record.problems.join('\n')}`);
  }
}

// Runs driver commands in the page; the driver's own error text is handed back.
function runScript(page, text) {
  return page.evaluate((t) => Module.ccall('gearbay_run_script', 'string', ['string'], [t]), text);
}

async function readFile(page, file) {
  return page.evaluate((f) => new TextDecoder().decode(Module.FS.readFile(f)), file);
}

async function dump(page) {
  const error = await runScript(page, 'dump /check-dump.json\n');
  if (error) throw new Error(`dump: ${error}`);
  return JSON.parse(await readFile(page, '/check-dump.json'));
}

function findNode(node, name) {
  if (node.name === name) return node;
  for (const child of node.children || []) {
    const found = findNode(child, name);
    if (found) return found;
  }
  return null;
}

// Runs each named case of `cases` given on the command line (all of them without one), each
// printing ok or FAIL with its reason; exits 1 on any failure.
async function main(cases) {
  const names = process.argv.slice(2).filter((a) => !a.startsWith('--'));
  const options = {};
  for (const arg of process.argv.slice(2)) {
    const m = /^--([a-z-]+)=(.*)$/.exec(arg);
    if (m) options[m[1]] = m[2];
  }
  if (!options.site || !fs.existsSync(path.join(options.site, 'index.html'))) {
    console.error('usage: node TEST.js [CASE...] --site=build/web/site [--desktop=gearbay --out=DIR]');
    process.exit(2);
  }
  const chosen = names.length ? names : Object.keys(cases);
  for (const name of chosen) {
    if (!cases[name]) {
      console.error(`unknown case ${name}`);
      process.exit(2);
    }
  }
  // A site without its program is a broken build, never a skip.
  if (!fs.existsSync(path.join(options.site, 'gearbay.js'))) {
    console.error(`no gearbay.js in ${options.site}: the web build made no program`);
    process.exit(1);
  }
  const server = await serve(options.site);
  let failed = false;
  for (const name of chosen) {
    const browser = await launch(cases[name].browserArgs);
    try {
      await cases[name].run({ browser, url: server.url, options });
      console.log(`ok   ${name}`);
    } catch (e) {
      failed = true;
      console.log(`FAIL ${name}: ${e.message}`);
    } finally {
      await browser.close();
    }
  }
  await server.close();
  process.exit(failed ? 1 : 0);
}

function expectClean(record, what) {
  if (record.problems.length) throw new Error(`${what}:\n  ${record.problems.join('\n  ')}`);
}

module.exports = {
  serve, launch, openPage, settle, started, runScript, readFile, dump, findNode, main, expectClean,
};
