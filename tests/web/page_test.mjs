// The browser build in headless Chromium, as a phone held sideways: the page loads
// and reaches the menu, a first start accepts the privacy policy, taps pick map 1
// stage 1 and start the race, a held touch on the gas drives, and after a reload the
// store still knows the policy was accepted.
//
//   node tests/web/page_test.mjs BUILD_WEB_DIR [SCREENSHOT.png]
//
// Chromium comes from PATH (or $CHROMIUM); Playwright drives it.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { execSync } from 'node:child_process';
import path from 'node:path';

const root = path.resolve(process.argv[2] ?? 'build-web');
const screenshot = process.argv[3];
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execSync(`command -v ${name}`, { encoding: 'utf8' }).trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

function fail(message) {
  console.error(`page test: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

const server = createServer(async (request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  if (!file.startsWith(root)) { response.writeHead(403).end(); return; }
  try {
    const body = await readFile(file);
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/sundown.html`;

const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({ viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true,
                                           deviceScaleFactor: 1 });
const page = await context.newPage();
const log = [];
page.on('console', (message) => log.push(message.text()));

const value = (name) => page.evaluate((n) => Module.ccall('sundown_web_value', 'number', ['string'], [n]), name);
const position = async (name) =>
  JSON.parse(await page.evaluate((n) => Module.ccall('sundown_web_control_position', 'string', ['string'], [n]), name));
async function waitFor(what, check, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await check()) return;
    await page.waitForTimeout(100);
  }
  fail(`${what} did not happen within ${seconds} s\n${log.join('\n')}`);
}
async function tap(name) {
  let at = null;
  await waitFor(`${name} showing`, async () => (at = await position(name)) !== null, 10);
  await page.touchscreen.tap(at[0], at[1]);
  await page.waitForTimeout(400);  // windows open with a short clip
}
async function ready() {
  await waitFor('the game starting', () => page.evaluate(() => typeof Module !== 'undefined' && !!Module.calledRun
                                                      && typeof Module.ccall === 'function'), 60);
}

try {
  const started = Date.now();
  await page.goto(address);
  await ready();
  await waitFor('the menu', async () => (await value('scene.index')) === 1, 60);
  const toMenu = Date.now() - started;
  if ((await value('active.PrivacyWin')) !== 1) fail('a first start shows no privacy window');
  await tap('AcceptPP');
  await tap('OpenStageWin');
  await tap('SelectMap1');
  await tap('SelectStage1');
  await tap('LoadGame');
  await waitFor('the race', async () => (await value('scene.index')) === 2, 20);
  await page.waitForTimeout(1000);

  // Hold the gas with a finger for three seconds.
  const gas = await position('Gas');
  if (!gas) fail('no gas button in the race');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: gas[0], y: gas[1], id: 1 }] });
  await page.waitForTimeout(3000);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const x = await value('car.x');
  if (!(x > 5)) fail(`the car did not drive under a held gas (car.x ${x})`);

  // Frame time in the page, over two seconds of animation frames.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const step = (t) => { times.push(t); if (times.length < 121) requestAnimationFrame(step); else resolve(times); };
    requestAnimationFrame(step);
  }));
  const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
  const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
  if (screenshot) await page.screenshot({ path: screenshot });

  // The store outlives the page: after a reload the policy stays accepted.
  await page.waitForTimeout(500);
  await page.reload();
  await ready();
  await waitFor('the menu after a reload', async () => (await value('scene.index')) === 1, 60);
  await page.waitForTimeout(500);
  if ((await value('active.PrivacyWin')) !== 0) fail('after a reload the privacy window asks again: the store was lost');

  console.log(JSON.stringify({ firstMenuMs: toMenu, carX: x, frameMsMean: Number(mean.toFixed(2)),
                               frameMsP95: Number(gaps[Math.floor(gaps.length * 0.95)].toFixed(2)) }));
  console.log('page test: ok');
} catch (error) {
  if (!process.exitCode) {
    console.error(`page test: ${error.message}\n${log.slice(-30).join('\n')}`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
  server.close();
}
