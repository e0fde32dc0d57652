// Serves a folder of the web build and runs one of the check scripts of platform/web against a
// page in it, handing on the check's exit status.
//   node serve-check.js FOLDER CHECK.js PAGE.html [ARG...]
const path = require('path');
const { spawn } = require('child_process');
const { serve } = require('./support');

const [root, check, page, ...rest] = process.argv.slice(2);
if (!root || !check || !page) {
  console.error('usage: node serve-check.js FOLDER CHECK.js PAGE.html [ARG...]');
  process.exit(2);
}

(async () => {
  const server = await serve(root);
  // Not spawnSync: the server answers the page from this process's event loop.
  const child = spawn(process.execPath, [path.resolve(check), server.url + page, ...rest], { stdio: 'inherit' });
  const status = await new Promise((resolve) => child.on('exit', (code, signal) => resolve(signal ? 1 : code)));
  await server.close();
  process.exit(status);
})();
