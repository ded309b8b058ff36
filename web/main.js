// The page around the game: loads the WebAssembly game and its content, sizes the canvas to the
// screen, turns the browser's pointer events, keys and back gesture into the game's input, plays
// its sound through WebAudio, steps it at the fixed logic rate from the display's frames, and
// runs the runner's own script player for tests and demos (?autoplay, ?script=NAME).
// window.bikeworks holds what tests read and the few things they do.
import { Renderer } from './draw.js';

const params = new URLSearchParams(location.search);
const canvas = document.getElementById('game');
const turn = document.getElementById('turn');
const failure = document.getElementById('failure');
const controls = document.getElementById('controls');
const muteButton = document.getElementById('mute');
const fullButton = document.getElementById('full');

// What tests read (and, for holds and sound, do) through the page.
const page = (window.bikeworks = {
  state: 'loading',  // loading, playing, script, done, failed, error
  firstFrameMs: null,  // from navigation to the first drawn frame of the first scene
  frameMs: [],  // work of each displayed frame (logic and drawing), while `measuring`
  measuring: false,
  holding: '',  // the script player holds at this `screenshot` line
  ad: 0,  // the full-screen ad stand-in up: 0 none, 1 interstitial, 2 video
  resume: () => {},
  audio: { started: false, muted: false, buffers: 0, nonSilentSamples: 0, mixedFrames: 0, playedFrames: 0 },
  setMuted: (muted) => setMuted(muted),
  scene: () => (api ? api.sceneName() : ''),
  inspect: (name) => (api ? JSON.parse(api.inspect(name)) : { found: false }),
  frame: () => (api ? api.frameCount() : 0),
  timings: {},  // milliseconds from navigation: module ready, content loaded, first frame
  takeTrace: () => (api ? api.takeTrace() : ''),
});
const mark = (what) => (page.timings[what] = Math.round(performance.now()));

let game = null;  // the WebAssembly module
let api = null;
let renderer = null;
let dpr = 1;

function bind(m) {
  const c = (name, ret, args) => m.cwrap(name, ret, args);
  return {
    start: c('bw_start', 'string', ['string', 'number']),
    scriptPlayer: c('bw_script_player', 'number', []),
    speedMax: c('bw_speed_max', 'number', []),
    tick: c('bw_tick', 'number', ['number']),
    resumeClock: c('bw_resume_clock', null, []),
    hasScene: c('bw_has_scene', 'number', []),
    frameCount: c('bw_frame_count', 'number', []),
    resize: c('bw_resize', null, ['number', 'number']),
    pointer: c('bw_pointer', null, ['number', 'number', 'number', 'number', 'number']),
    back: c('bw_back', null, ['number']),
    releaseAll: c('bw_release_all', null, []),
    draw: c('bw_draw', 'number', []),
    sprites: c('bw_sprites', 'string', []),
    palette: c('bw_palette', 'string', []),
    mix: c('bw_mix', null, ['number', 'number']),
    setMuted: c('bw_set_muted', null, ['number']),
    sampleRate: c('bw_sample_rate', 'number', []),
    scriptStart: c('bw_script_start', 'string', []),
    scriptStep: c('bw_script_step', 'number', []),
    scriptHolding: c('bw_script_holding', 'string', []),
    scriptRelease: c('bw_script_release', null, []),
    scriptStatus: c('bw_script_status', 'number', []),
    scriptMessage: c('bw_script_message', 'string', []),
    stepsDue: c('bw_steps_due', 'number', ['number']),
    sceneName: c('bw_scene_name', 'string', []),
    inspect: c('bw_inspect', 'string', ['string']),
    takeTrace: c('bw_take_trace', 'string', []),
  };
}

function showFailure(text) {
  failure.textContent = text;
  failure.hidden = false;
}

// --- Screen -----------------------------------------------------------------------------------

const portrait = () => window.innerHeight > window.innerWidth;

function resize() {
  dpr = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(window.innerWidth * dpr));
  const h = Math.max(1, Math.round(window.innerHeight * dpr));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  if (api) api.resize(w, h);
  const upright = portrait();
  if (upright && turn.hidden && api) api.releaseAll();
  turn.hidden = !upright;
}

function draw() {
  const ptr = api.draw();
  renderer.draw(game.HEAPF32, ptr >> 2);
  placeControls(game.HEAPF32, ptr >> 2);
}

// The page's own buttons sit in a bar beside the view when one has room, else faintly in the
// view's top-left corner, where no scene keeps a button; a full-screen ad hides them.
function placeControls(f, base) {
  const gx = f[base + 4] / dpr, gy = f[base + 5] / dpr, gw = f[base + 6] / dpr;
  const right = window.innerWidth - (gx + gw), room = 52;
  const place = right >= room ? 'bar-right' : gx >= room ? 'bar-left' : gy >= room ? 'bar-top' : 'over-view';
  if (controls.dataset.place !== place) controls.dataset.place = place;
  page.ad = f[base + 12];
  if (page.state === 'script' || page.state === 'done' || page.state === 'failed') {
    controls.hidden = true;  // the script player takes no input, and its pictures show the game
    return;
  }
  page.adClosable = f[base + 15] > 0;
  page.adClose = [f[base + 20] / dpr, f[base + 21] / dpr, f[base + 22] / dpr, f[base + 23] / dpr];
  controls.hidden = page.ad > 0;
}

// --- Input ------------------------------------------------------------------------------------

const PHASE = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };

function onPointer(e) {
  e.preventDefault();
  startSound();
  if (e.type === 'pointerdown') armBackOnFirstTouch();
  if (!api || portrait()) return;
  const mouse = e.pointerType === 'mouse';
  const phase = PHASE[e.type];
  // The mouse plays with its main button only; touches and pens are each a finger.
  if (mouse && phase !== 1 && e.button !== 0) return;
  if (phase === 0) canvas.setPointerCapture(e.pointerId);
  const r = canvas.getBoundingClientRect();
  api.pointer(mouse ? 0 : 1, phase, e.pointerId, (e.clientX - r.left) * dpr, (e.clientY - r.top) * dpr);
}

for (const type of Object.keys(PHASE)) canvas.addEventListener(type, onPointer, { passive: false });
for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
  document.addEventListener(type, (e) => e.preventDefault());
document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

function back() {
  if (!api || portrait()) return;
  api.back(1);
  api.back(0);  // queued: held in one frame, let go in the next
}

document.addEventListener('keydown', (e) => {
  startSound();
  if (e.repeat) return;
  if (e.key === 'Escape') {
    e.preventDefault();
    if (api && !portrait()) api.back(1);
  } else if (e.key === 'm' || e.key === 'M') {
    setMuted(!page.audio.muted);
  }
});
document.addEventListener('keyup', (e) => {
  if (e.key === 'Escape' && api) api.back(0);
});

// The phone's back gesture goes back in the page's history: one entry of our own is kept on top,
// so Back reaches the game and the page stays. Chrome lets the back gesture skip entries that a
// page added before the player touched it, so the first touch adds one more.
let armedByTouch = false;
function armBack() {
  history.pushState({ bikeworks: true }, '');
}
function armBackOnFirstTouch() {
  if (armedByTouch || page.state !== 'playing') return;
  armedByTouch = true;
  armBack();
}
window.addEventListener('popstate', () => {
  armBack();
  back();
});

// --- Sound ------------------------------------------------------------------------------------

let audioContext = null;
let mixBuffer = 0;
const MIX_FRAMES = 2048;

// Browsers let a page sound only after a touch or a key: the first one starts it.
function startSound() {
  if (audioContext || !api) return;
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  try {
    audioContext = new Context({ sampleRate: api.sampleRate(), latencyHint: 'interactive' });
  } catch (e) {
    audioContext = new Context();  // an older browser keeps its own rate
  }
  // The mix is made at the sound bank's rate; a browser that keeps its own rate gets it
  // stretched to that, linearly, frame by frame across the buffers.
  const ratio = api.sampleRate() / audioContext.sampleRate;
  const capacity = Math.ceil(MIX_FRAMES * ratio) + 4;
  mixBuffer = game._malloc(capacity * 2 * 4);
  let carry = new Float32Array(0);  // source frames not yet used up, interleaved
  let position = 0;  // where the next output frame falls among them
  // Mixed on the page's own thread (the game has no threads): a script processor asks for
  // each buffer as it needs it.
  const node = audioContext.createScriptProcessor(MIX_FRAMES, 0, 2);
  node.onaudioprocess = (e) => {
    const left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
    const n = left.length;
    let loud = 0;
    if (ratio === 1) {
      api.mix(mixBuffer, n);
      page.audio.mixedFrames += n;
      const f = game.HEAPF32, at = mixBuffer >> 2;
      for (let i = 0; i < n; ++i) {
        left[i] = f[at + 2 * i];
        right[i] = f[at + 2 * i + 1];
      }
    } else {
      const have = carry.length / 2;
      const need = Math.min(capacity, Math.max(0, Math.floor(position + n * ratio) + 2 - have));
      api.mix(mixBuffer, need);
      page.audio.mixedFrames += need;
      const source = new Float32Array(carry.length + need * 2);
      source.set(carry);
      source.set(game.HEAPF32.subarray(mixBuffer >> 2, (mixBuffer >> 2) + need * 2), carry.length);
      for (let i = 0; i < n; ++i) {
        const p = position + i * ratio, k = Math.floor(p), t = p - k;
        left[i] = source[2 * k] * (1 - t) + source[2 * k + 2] * t;
        right[i] = source[2 * k + 1] * (1 - t) + source[2 * k + 3] * t;
      }
      position += n * ratio;
      const used = Math.floor(position);
      position -= used;
      carry = source.slice(used * 2);
    }
    for (let i = 0; i < n; ++i) if (Math.abs(left[i]) > 1e-4 || Math.abs(right[i]) > 1e-4) ++loud;
    page.audio.buffers += 1;
    page.audio.playedFrames += n;
    page.audio.nonSilentSamples += loud;
  };
  node.connect(audioContext.destination);
  audioContext.resume();
  page.audio.started = true;
}

function setMuted(muted) {
  page.audio.muted = muted;
  if (api) api.setMuted(muted ? 1 : 0);
  muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
  muteButton.classList.toggle('off', muted);
}

muteButton.addEventListener('click', (e) => {
  e.preventDefault();
  startSound();
  setMuted(!page.audio.muted);
});

// --- Full screen: the player's own choice ------------------------------------------------------

const root = document.documentElement;
if (!root.requestFullscreen || matchMedia('(display-mode: fullscreen)').matches) fullButton.hidden = true;
fullButton.addEventListener('click', (e) => {
  e.preventDefault();
  startSound();
  if (document.fullscreenElement) document.exitFullscreen();
  else root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
});

// --- Time -------------------------------------------------------------------------------------

let last = null;
let frameId = 0;

function firstFrameDrawn() {
  if (page.firstFrameMs !== null || !api.hasScene()) return;
  page.firstFrameMs = Math.round(performance.now() * 10) / 10;
}

// Playing by hand: the logic steps due since the last display frame, then one drawing.
function playFrame(now) {
  frameId = 0;
  if (document.hidden) return;
  const started = performance.now();
  const elapsed = last === null ? 0 : (now - last) / 1000;
  last = now;
  if (!api.tick(elapsed)) {
    // Quitting starts the game afresh at its menu, as a new launch would.
    location.reload();
    return;
  }
  draw();
  firstFrameDrawn();
  if (page.measuring) page.frameMs.push(performance.now() - started);
  frameId = requestAnimationFrame(playFrame);
}

document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    // Hidden: no logic, no drawing, no sound; everything held is let go.
    if (api) api.releaseAll();
    if (audioContext) audioContext.suspend();
    if (frameId) cancelAnimationFrame(frameId);
    frameId = 0;
    return;
  }
  if (audioContext) audioContext.resume();
  if (!api) return;
  api.resumeClock();
  last = null;
  if (!frameId) frameId = requestAnimationFrame(page.state === 'playing' ? playFrame : scriptFrame);
});

// --- The script player ------------------------------------------------------------------------

const trace = [];
// speed=max: frames as fast as the page can, yet a drawing now and then.
const MAX_SPEED_SLICE_MS = 12;

function endScript() {
  trace.push(api.takeTrace());
  const pre = document.getElementById('trace');
  pre.textContent = trace.join('');
  const status = api.scriptStatus();
  const message = api.scriptMessage();
  page.state = status === 0 ? 'done' : 'failed';
  document.title = status === 0 ? 'bikeworks: done' : `bikeworks: failed: ${message}`;
  draw();
}

async function hold(name) {
  // The frame of the `screenshot` line is shown whole before a test looks at it.
  const ptr = api.draw();
  await renderer.loadFrame(game.HEAPF32, ptr >> 2);
  draw();
  await new Promise((go) => {
    page.resume = go;
    page.holding = name;
  });
  page.holding = '';
  page.resume = () => {};
  api.scriptRelease();
}

async function scriptFrame(now) {
  frameId = 0;
  if (document.hidden) return;
  const started = performance.now();
  const elapsed = last === null ? 0 : (now - last) / 1000;
  last = now;
  let steps = api.speedMax() ? Infinity : api.stepsDue(elapsed);
  let step = 1;
  while (steps-- > 0) {
    step = api.scriptStep();
    if (step !== 1) break;
    if (performance.now() - started > MAX_SPEED_SLICE_MS) break;
  }
  trace.push(api.takeTrace());
  if (step === 0) return endScript();
  if (step === 2) await hold(api.scriptHolding());
  else draw();
  firstFrameDrawn();
  if (page.measuring) page.frameMs.push(performance.now() - started);
  if (!document.hidden) frameId = requestAnimationFrame(scriptFrame);
}

// --- Start ------------------------------------------------------------------------------------

async function boot() {
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline play:', e));
  try {
    game = await window.createBikeworks({
      page: { openUrl: (url) => window.open(url, '_blank', 'noopener,noreferrer') },
    });
  } catch (e) {
    page.state = 'error';
    showFailure(`The game could not start: ${e}`);
    return;
  }
  mark('module');
  // Tests put files of their own into the content folder before the game reads it.
  for (const [name, text] of Object.entries(window.bikeworksFiles || {}))
    if (/^walkthroughs\/[\w .-]+\.txt$/.test(name)) game.FS.writeFile(`/assets/${name}`, text);
  const bound = bind(game);
  const query = JSON.stringify([...params.entries()]);
  const error = bound.start(query, 1);
  if (error) {
    page.state = 'error';
    document.title = `bikeworks: failed: ${error}`;
    showFailure(`The game could not start: ${error}`);
    return;
  }
  api = bound;
  mark('content');
  renderer = new Renderer(canvas, JSON.parse(api.sprites()), JSON.parse(api.palette()),
    (file) => game.FS.readFile(`/assets/${file}`));
  resize();
  window.addEventListener('resize', resize);
  if (api.scriptPlayer()) {
    const e = api.scriptStart();
    if (e) {
      page.state = 'failed';
      document.title = `bikeworks: failed: ${e}`;
      showFailure(e);
      return;
    }
    page.state = 'script';
    // The first frame loads the start scene; its sprites are in before it is shown.
    api.scriptStep();
  } else {
    page.state = 'playing';
    armBack();
    api.tick(1 / 60);
  }
  const ptr = api.draw();
  await renderer.loadFrame(game.HEAPF32, ptr >> 2);
  draw();
  firstFrameDrawn();
  renderer.loadAllLater();
  last = null;
  frameId = requestAnimationFrame(page.state === 'playing' ? playFrame : scriptFrame);
}

boot();
