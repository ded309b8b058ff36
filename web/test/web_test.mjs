// The web build played in Debian's Chromium, the way a child and a tablet meet it: the menu drawn
// as the runner draws it, touches and the back gesture, the whole game on the script player with
// the runner's own trace, sound, a hidden page, portrait, offline play and installing. Needs the
// site (tools/build-web.sh) and the desktop build's `bikeworks` for the runner's side.
//   node web/test/web_test.mjs        (tools/test-web.sh builds what it needs and runs it)
// Figures are written to build-web/web-figures.json and the pictures to build-web/web-shots/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { readPng, compare } from './png.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.BIKEWORKS_SITE || path.join(repo, 'build-web/site');
const binary = process.env.BIKEWORKS_BINARY || path.join(repo, 'build/src/app/bikeworks');
const chromium = process.env.BIKEWORKS_CHROMIUM || '/usr/bin/chromium';
const shots = path.join(repo, 'build-web/web-shots');
const figuresFile = path.join(repo, 'build-web/web-figures.json');
const figures = {};
fs.mkdirSync(shots, { recursive: true });

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// --- The site's server and the browser -------------------------------------------------------

function serve(port = 0) {
  const server = spawn(process.execPath, [path.join(repo, 'tools/serve-web.mjs'), '--port', String(port), site]);
  let err = '';
  server.stderr.on('data', (d) => (err += d));
  return new Promise((ok, fail) => {
    server.stdout.once('data', (d) => ok({ url: String(d).trim(), stop: () => stopped(server) }));
    server.once('exit', (code) => fail(new Error(`the site's server stopped (${code}): ${err}`)));
  });
}

function stopped(child) {
  return new Promise((ok) => {
    if (child.exitCode !== null) return ok();
    child.once('exit', ok);
    child.kill();
  });
}

let browser, server, profile;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site at ${site}: run tools/build-web.sh`);
  assert.ok(fs.existsSync(binary), `no ${binary}: build the desktop game first`);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bikeworks-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  // Chromium refuses its sandbox to root only.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  server = await serve();
});

after(async () => {
  fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
  console.log('figures:', JSON.stringify(figures));
  if (browser) await browser.close();
  if (server) await server.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A fresh page (its own context, so no cache or service worker carries over unless wanted).
async function openPage({ query = '', width = 1280, height = 720, files = null, context = null } = {}) {
  const ctx = context || (await browser.createBrowserContext());
  const page = await ctx.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && page.errors.push(m.text()));
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: width < height });
  if (files) await page.evaluateOnNewDocument((f) => (window.bikeworksFiles = f), files);
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.bikeworks && (bikeworks.firstFrameMs !== null || /error|failed/.test(bikeworks.state)),
    { timeout: 30000 });
  page.closeAll = () => (context ? page.close() : ctx.close());
  return page;
}

const inspect = (page, name) => page.evaluate((n) => bikeworks.inspect(n), name);

async function waitFor(page, what, test, timeout = 15000) {
  const until = Date.now() + timeout;
  let last;
  while (Date.now() < until) {
    last = await page.evaluate(what);
    if (test(last)) return last;
    await sleep(50);
  }
  assert.fail(`timed out: ${JSON.stringify(last)}`);
}

// A finger, through the DevTools protocol: the page sees touch pointer events.
async function touch(page, type, x, y) {
  const s = page.touchSession || (page.touchSession = await page.createCDPSession());
  await s.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}
async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await sleep(60);
  await touch(page, 'touchEnd', x, y);
}

// The headless runner on a script of its own; its screenshots go to `dir`.
function runner(args, script = null) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bikeworks-runner-'));
  const full = [...args];
  if (script !== null) {
    fs.writeFileSync(path.join(dir, 'script.txt'), script);
    full.push('--script', path.join(dir, 'script.txt'), '--screenshots', dir);
  }
  const r = spawnSync(binary, ['--headless', ...full], { encoding: 'utf8', maxBuffer: 64 << 20 });
  assert.equal(r.status, 0, `bikeworks ${full.join(' ')}: ${r.stderr}`);
  return { dir, out: r.stdout };
}

// --- The menu, drawn ----------------------------------------------------------------------------

// Play and rate us have flown in and the lights blink: most of the menu's sprites are up.
const MENU_SCRIPT = 'wait-for still playBtn 5\nwait 0.5\nscreenshot menu.png\n';

async function heldPicture(page, name) {
  await waitFor(page, () => bikeworks.holding, (h) => h === name, 20000);
  const png = await page.screenshot({ clip: { x: 0, y: 0, width: 1280, height: 720 } });
  fs.writeFileSync(path.join(shots, name), png);
  return readPng(png);
}

test('the menu is drawn as the runner draws the same frame, and a moved sprite shows', async () => {
  const page = await openPage({ query: '?script=web-menu&noads&hold', files: { 'walkthroughs/web-menu.txt': MENU_SCRIPT } });
  const browserPicture = await heldPicture(page, 'menu.png');
  const frame = await page.evaluate(() => bikeworks.frame());
  await page.evaluate(() => bikeworks.resume());
  await waitFor(page, () => document.title, (t) => t.startsWith('bikeworks: '));
  assert.equal(await page.title(), 'bikeworks: done');
  assert.deepEqual(page.errors, []);
  await page.closeAll();

  const native = runner(['--assets', path.join(repo, 'assets')], MENU_SCRIPT);
  const nativePicture = readPng(path.join(native.dir, 'menu.png'));
  fs.copyFileSync(path.join(native.dir, 'menu.png'), path.join(shots, 'menu-runner.png'));
  const same = compare(browserPicture, nativePicture);
  figures.menuComparison = { frame, ...same };
  assert.ok(same.meanAbs < 8, `mean difference ${same.meanAbs.toFixed(2)}/255`);
  assert.ok(same.farShare < 0.02, `${(same.farShare * 100).toFixed(2)} % of pixels differ by more than 64/255`);

  // The control: the title half a unit to the right must be seen.
  const moved = fs.mkdtempSync(path.join(os.tmpdir(), 'bikeworks-moved-'));
  fs.cpSync(path.join(repo, 'assets'), moved, { recursive: true });
  const sceneFile = path.join(moved, 'scenes/MainMenu.json');
  const scene = JSON.parse(fs.readFileSync(sceneFile, 'utf8'));
  const title = scene.objects.find((o) => o.name === 'Title');
  title.position[0] += 0.5;
  fs.writeFileSync(sceneFile, JSON.stringify(scene));
  const shifted = runner(['--assets', moved], MENU_SCRIPT);
  const apart = compare(browserPicture, readPng(path.join(shifted.dir, 'menu.png')));
  figures.menuComparisonMovedTitle = apart;
  assert.ok(apart.meanAbs >= 8 || apart.farShare >= 0.02, `a moved title went unseen: ${JSON.stringify(apart)}`);
});

// --- Touch and the back gesture ------------------------------------------------------------------

test('a tap on Play starts the first stage, a drag moves the lighter, and Back opens the exit dialog', async () => {
  const page = await openPage();
  assert.equal(await page.evaluate(() => bikeworks.scene()), 'MainMenu');
  await waitFor(page, () => bikeworks.inspect('playBtn').x, (x) => Math.abs(x - 2.8) < 0.01);
  await page.screenshot({ path: path.join(shots, 'menu-playing.png') });

  // The phone's back gesture: history back. The exit dialog comes in and the page stays; the
  // video ad it shows takes the next Back.
  const address = page.url();
  await page.evaluate(() => history.back());
  await waitFor(page, () => bikeworks.inspect('to-exit--').x, (x) => Math.abs(x) < 0.01, 5000);
  assert.equal(page.url(), address);
  assert.equal(await page.evaluate(() => bikeworks.state), 'playing');
  await waitFor(page, () => bikeworks.ad, (kind) => kind === 2, 3000);
  await page.screenshot({ path: path.join(shots, 'exit-dialog-ad.png') });
  await page.evaluate(() => history.back());
  await waitFor(page, () => bikeworks.ad, (kind) => kind === 0, 3000);
  assert.equal(Math.abs((await inspect(page, 'to-exit--')).x) < 0.01, true, 'Back closed the ad, not the dialog');
  const no = await inspect(page, 'no');
  await tap(page, no.sx, no.sy);
  await waitFor(page, () => bikeworks.inspect('to-exit--').x, (x) => Math.abs(x + 8.28) < 0.01, 5000);

  const play = await inspect(page, 'playBtn');
  await tap(page, play.sx, play.sy);
  await waitFor(page, () => bikeworks.scene(), (s) => s === 'Sceene-1', 15000);

  // The stage opens with an interstitial: the game goes on underneath, and a finger closes it
  // once it may be closed (within 5 s).
  await waitFor(page, () => bikeworks.ad, (kind) => kind === 1, 3000);
  const adFrom = await page.evaluate(() => bikeworks.frame());
  await page.screenshot({ path: path.join(shots, 'interstitial.png') });
  const close = await waitFor(page, () => bikeworks.adClosable && bikeworks.adClose, (c) => c, 5000);
  assert.ok((await page.evaluate(() => bikeworks.frame())) > adFrom + 60, 'the game never waits for an ad');
  await tap(page, close[0] + close[2] / 2, close[1] + close[3] / 2);
  await waitFor(page, () => bikeworks.ad, (kind) => kind === 0, 3000);

  // The lighter flies in to its rest place; a finger drags it to the left.
  const rest = await waitFor(page, () => bikeworks.inspect('LighterDrag'), (o) => Math.abs(o.x - 7.88) < 0.01);
  await sleep(300);
  await page.screenshot({ path: path.join(shots, 'stage-1.png') });
  await touch(page, 'touchStart', rest.sx, rest.sy);
  for (let i = 1; i <= 10; ++i) {
    await touch(page, 'touchMove', rest.sx - 25 * i, rest.sy);
    await sleep(30);
  }
  const held = await waitFor(page, () => bikeworks.inspect('LighterDrag'), (o) => o.x < rest.x - 1);
  await touch(page, 'touchEnd', rest.sx - 250, rest.sy);
  assert.ok(held.x < rest.x - 1, `the lighter stayed at ${held.x}`);
  assert.deepEqual(page.errors, []);
  await page.closeAll();
});

test('quitting from the exit dialog starts the game afresh at its menu, as a new launch', async () => {
  const page = await openPage();
  await page.evaluate(() => (window.launchedBefore = true));
  await page.evaluate(() => history.back());
  await waitFor(page, () => bikeworks.inspect('to-exit--').x, (x) => Math.abs(x) < 0.01, 5000);
  await waitFor(page, () => bikeworks.ad, (kind) => kind === 2, 3000);
  await page.evaluate(() => history.back());  // closes the ad
  await waitFor(page, () => bikeworks.ad, (kind) => kind === 0, 3000);
  const yes = await inspect(page, 'yes');
  await tap(page, yes.sx, yes.sy);
  // The page loads anew: nothing of the old one is left, and the new one draws its menu.
  const until = Date.now() + 30000;
  for (;;) {
    const fresh = await page
      .evaluate(() => window.launchedBefore === undefined && window.bikeworks && bikeworks.firstFrameMs !== null)
      .catch(() => false);  // while the page is being replaced
    if (fresh) break;
    assert.ok(Date.now() < until, 'the page did not start afresh');
    await sleep(100);
  }
  assert.equal(await page.evaluate(() => bikeworks.scene()), 'MainMenu');
  assert.ok((await page.evaluate(() => bikeworks.frame())) < 120, 'from its first frames');
  assert.ok(Math.abs((await inspect(page, 'to-exit--')).x + 8.28) < 0.01, 'the exit dialog is away');
  await page.closeAll();
});

// --- The same game on two builds -----------------------------------------------------------------

test('the autoplay trace of the page is the runner\'s, field for field', async () => {
  const started = Date.now();
  const page = await openPage({ query: '?autoplay&seed=1&speed=max' });
  await waitFor(page, () => document.title, (t) => t.startsWith('bikeworks: '), 180000);
  figures.autoplaySeconds = (Date.now() - started) / 1000;
  assert.equal(await page.title(), 'bikeworks: done');
  const web = (await page.$eval('#trace', (e) => e.textContent)).trim().split('\n');
  await page.closeAll();
  const native = runner(['--autoplay', '--seed', '1', '--trace', '-']).out.trim().split('\n');
  assert.ok(native.length > 1000, 'the runner traced the whole game');
  // The first line names the content folder and how it was found: a folder of this machine for
  // the runner, the copy packed into the site for the page. Only those two fields differ, by nature.
  const place = ({ folder, from }) => ({ folder, from });
  const [webFirst, nativeFirst] = [JSON.parse(web[0]), JSON.parse(native[0])];
  assert.equal(webFirst.ev, 'assets');
  assert.equal(nativeFirst.ev, 'assets');
  assert.deepEqual(place(webFirst), { folder: '/assets', from: 'packed with the page' });
  assert.deepEqual(place(nativeFirst), { folder: path.join(repo, 'assets'), from: 'the source tree of this build' });
  web[0] = JSON.stringify({ ...webFirst, ...place(nativeFirst) });
  const differing = new Map();  // field -> count of lines
  for (let i = 0; i < Math.max(web.length, native.length); ++i) {
    const a = web[i] ? JSON.parse(web[i]) : {}, b = native[i] ? JSON.parse(native[i]) : {};
    for (const key of new Set([...Object.keys(a), ...Object.keys(b)]))
      if (JSON.stringify(a[key]) !== JSON.stringify(b[key])) differing.set(key, (differing.get(key) || 0) + 1);
  }
  figures.autoplayTraceLines = native.length;
  assert.equal(web.length, native.length, 'as many lines');
  assert.deepEqual(Object.fromEntries(differing), {}, 'no field differs on any line');
});

// --- Sound, and a hidden page --------------------------------------------------------------------

test('sound reaches WebAudio after the first touch, and none while muted or hidden; hidden means paused', async () => {
  const page = await openPage();
  await sleep(500);
  let audio = await page.evaluate(() => bikeworks.audio);
  assert.equal(audio.started, false, 'no sound before a touch');
  // A touch on the banner strip: the game takes none, the page starts its sound.
  await tap(page, 640, 705);
  audio = await waitFor(page, () => bikeworks.audio, (a) => a.nonSilentSamples > 4800);
  assert.equal(await page.evaluate(() => bikeworks.scene()), 'MainMenu');

  await page.evaluate(() => bikeworks.setMuted(true));
  await sleep(300);  // the fade and the buffers already queued
  const mutedFrom = await page.evaluate(() => bikeworks.audio);
  await sleep(700);
  const mutedTo = await page.evaluate(() => bikeworks.audio);
  assert.ok(mutedTo.buffers > mutedFrom.buffers, 'the mix goes on while muted');
  assert.equal(mutedTo.nonSilentSamples, mutedFrom.nonSilentSamples, 'but is silent');
  await page.evaluate(() => bikeworks.setMuted(false));
  await waitFor(page, () => bikeworks.audio.nonSilentSamples, (n) => n > mutedTo.nonSilentSamples);

  // Another tab in front hides the page: no frames, no sound; back, it goes on where it was.
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await waitFor(page, () => document.visibilityState, (v) => v === 'hidden');
  await sleep(200);
  const hiddenFrom = await page.evaluate(() => [bikeworks.frame(), bikeworks.audio.nonSilentSamples]);
  await sleep(1000);
  const hiddenTo = await page.evaluate(() => [bikeworks.frame(), bikeworks.audio.nonSilentSamples]);
  assert.deepEqual(hiddenTo, hiddenFrom, 'nothing stepped or sounded while hidden');
  await other.close();
  await page.bringToFront();
  const back = await waitFor(page, () => bikeworks.frame(), (f) => f > hiddenTo[0] + 30);
  assert.ok(back < hiddenTo[0] + 120, `it went on from frame ${hiddenTo[0]}, not from the time it was away`);
  await waitFor(page, () => bikeworks.audio.nonSilentSamples, (n) => n > hiddenTo[1]);
  assert.deepEqual(page.errors, []);
  await page.closeAll();
});

test('a browser that keeps its own sample rate hears the mix stretched to it', async () => {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true });
  await page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    window.AudioContext = function () {
      return new Real({ sampleRate: 44100 });
    };
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.bikeworks && bikeworks.firstFrameMs !== null, { timeout: 30000 });
  await tap(page, 640, 705);
  const audio = await waitFor(page, () => bikeworks.audio, (a) => a.nonSilentSamples > 4410 && a.playedFrames > 44100);
  const rate = (audio.mixedFrames / audio.playedFrames) * 44100;
  assert.ok(Math.abs(rate - 48000) < 100, `the mix went by at ${rate} frames a second`);
  await ctx.close();
});

// --- Portrait ----------------------------------------------------------------------------------

test('upright, the page shows the turn-the-device picture and a tap reaches no game object', async () => {
  const page = await openPage({ query: '?trace', width: 720, height: 1280 });
  assert.equal(await page.$eval('#turn', (e) => !e.hidden), true);
  await page.screenshot({ path: path.join(shots, 'portrait.png') });
  await waitFor(page, () => bikeworks.inspect('playBtn').x, (x) => Math.abs(x - 2.8) < 0.01);
  const play = await inspect(page, 'playBtn');
  await page.evaluate(() => bikeworks.takeTrace());
  await tap(page, play.sx, play.sy);
  await sleep(1500);
  const lines = (await page.evaluate(() => bikeworks.takeTrace())).trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
  assert.deepEqual(lines.filter((l) => l.ev === 'send' || (l.ev === 'sound' && l.object === 'playBtn')), []);
  assert.equal((await inspect(page, 'LoadingBg')).active, false);
  assert.equal(await page.evaluate(() => bikeworks.scene()), 'MainMenu');
  await page.closeAll();
});

// --- Offline, and installing --------------------------------------------------------------------

test('after a first visit the game plays with the server gone, and the manifest installs', async () => {
  const own = await serve();
  // The browser's own profile: Chromium judges no install in a throwaway context.
  const page = await browser.defaultBrowserContext().newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true });
  await page.goto(own.url);
  await page.waitForFunction(() => window.bikeworks && bikeworks.firstFrameMs !== null, { timeout: 30000 });
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const keys = await caches.keys();
    return keys.length ? (await (await caches.open(keys[0])).keys()).length : 0;
  });
  assert.ok(cached > 10, `${cached} files cached`);
  const s = await page.createCDPSession();
  const { installabilityErrors } = await s.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await s.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);

  await own.stop();
  await assert.rejects(fetch(own.url), 'the server is gone');
  await page.reload();
  await page.waitForFunction(() => window.bikeworks && bikeworks.firstFrameMs !== null, { timeout: 30000 });
  assert.equal(await page.evaluate(() => bikeworks.state), 'playing');
  await waitFor(page, () => bikeworks.frame(), (f) => f > 60);
  await page.close();
});

// --- Figures -------------------------------------------------------------------------------------

test('figures: the site\'s transfer, the first frame, and the busiest scene\'s frames', async () => {
  // A first visit with nothing cached: what crosses the network, compressed as served.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const s = await page.createCDPSession();
  await s.send('Network.enable');
  await s.send('Network.setCacheDisabled', { cacheDisabled: true });
  let bytes = 0;
  s.on('Network.loadingFinished', (e) => (bytes += e.encodedDataLength));
  await page.goto(server.url);
  await page.waitForFunction(() => window.bikeworks && bikeworks.firstFrameMs !== null, { timeout: 30000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(1000);
  figures.firstVisitTransferBytes = bytes;
  figures.firstFrameMsFirstVisit = await page.evaluate(() => bikeworks.firstFrameMs);
  const warm = [];
  for (let i = 0; i < 3; ++i) {
    await page.reload();
    await page.waitForFunction(() => window.bikeworks && bikeworks.firstFrameMs !== null, { timeout: 30000 });
    warm.push(await page.evaluate(() => bikeworks.firstFrameMs));
  }
  figures.firstFrameMsLaterVisits = warm;
  await context.close();

  // The final showcase, the busiest scene to draw, played by its walkthrough at the display's pace.
  const show = await openPage({ query: `?script=${encodeURIComponent('Final Scene')}&scene=${encodeURIComponent('Final Scene')}` });
  await show.evaluate(() => (bikeworks.measuring = true));
  await waitFor(show, () => document.title, (t) => t.startsWith('bikeworks: '), 120000);
  assert.equal(await show.title(), 'bikeworks: done');
  const ms = (await show.evaluate(() => bikeworks.frameMs)).sort((a, b) => a - b);
  const at = (p) => ms[Math.min(ms.length - 1, Math.floor((p / 100) * ms.length))];
  figures.finalSceneFrameMs = { frames: ms.length, p50: at(50), p99: at(99), max: ms[ms.length - 1] };
  await show.closeAll();
  assert.ok(ms.length > 100);
});
