// Runs the Phaser and PixiJS checks (checks.js) in headless Chromium and prints one line per
// check. Serves, from a local HTTP server on a free port of 127.0.0.1: the engines from the
// npm folder, this folder's page and checks, and the frames and packed sheets.
//
//   node browser.js RUN_DIR NPM_DIR CHROMIUM
//
// RUN_DIR holds manifest.json, frames/ and out/. Exit status 1 when a check fails, the page
// throws, or the checks do not finish within a minute.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { createRequire } = require('module');
const { pathToFileURL } = require('url');

const [runDir, npmDir, chromium] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!chromium) {
  console.error('usage: node browser.js RUN_DIR NPM_DIR CHROMIUM');
  process.exit(2);
}
// puppeteer-core is an ES module: imported, not required, so Debian's Node.js 18 loads it too.
async function loadPuppeteer() {
  const file = createRequire(path.join(npmDir, 'package.json')).resolve('puppeteer-core');
  const loaded = await import(pathToFileURL(file).href);
  return loaded.default || loaded;
}

const ROUTES = [
  ['/lib/phaser.min.js', path.join(npmDir, 'node_modules/phaser/dist/phaser.min.js')],
  ['/lib/pixi.min.js', path.join(npmDir, 'node_modules/pixi.js/dist/pixi.min.js')],
];
const TYPES = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.json': 'application/json', '.png': 'image/png', '.webp': 'image/webp' };

function fileFor(urlPath) {
  const fixed = ROUTES.find(([route]) => route === urlPath);
  if (fixed) return fixed[1];
  const [root, rest] = urlPath.startsWith('/check/') ? [__dirname, urlPath.slice(7)] : [runDir, urlPath.slice(1)];
  const file = path.resolve(root, rest);
  return file.startsWith(root + path.sep) ? file : null;
}

function serve() {
  const server = http.createServer((request, response) => {
    const file = fileFor(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    fs.readFile(file || '', (error, body) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  const puppeteer = await loadPuppeteer();
  const server = await serve();
  const browser = await puppeteer.launch({
    executablePath: chromium,
    args: ['--no-sandbox', '--headless=new', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  let failed = false;
  try {
    const page = await browser.newPage();
    const notes = [];
    page.on('console', (message) => {
      const text = message.text();
      if (text.startsWith('Failed to load resource') || text.includes('fallback to software WebGL')) return;
      if (['error', 'warn', 'warning'].includes(message.type())) notes.push(`console ${message.type()}: ${text}`);
    });
    page.on('response', (response) => {
      if (response.status() >= 400) notes.push(`HTTP ${response.status()} for ${response.url()}`);
    });
    page.on('pageerror', (error) => {
      notes.push(`page error: ${error.message}`);
      failed = true;
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/check/page.html`);
    await page.waitForFunction('window.engineCheck && window.engineCheck.done', { timeout: 60000, polling: 100 });
    const results = await page.evaluate(() => window.engineCheck.results);
    if (results.length === 0) {
      notes.push('the page ran no check');
      failed = true;
    }
    for (const { ok, name, problems } of results) {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}`);
      for (const problem of problems.slice(0, 12)) console.log(`       ${problem}`);
      if (problems.length > 12) console.log(`       ... and ${problems.length - 12} more`);
      failed = failed || !ok;
    }
    for (const note of notes) console.log(`     ${note}`);
    if (failed && !results.some((r) => !r.ok)) console.log('FAIL browser page');
  } catch (error) {
    console.log(`FAIL browser: ${error.message}`);
    failed = true;
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.log(`FAIL browser: ${error.stack || error}`);
  process.exit(1);
});
