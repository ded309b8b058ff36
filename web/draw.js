// Draws the game's frame on the canvas: the buffer that the WebAssembly fills from the shared
// draw list (src/app/web/draw_buffer.h names its slots), the banner strip and the full-screen ad
// stand-ins. The browser rasterises the SVG sprites itself, once per sprite and pixel size, and
// keeps them.

// Slots of the buffer, as in draw_buffer.h.
const QUAD_COUNT = 0, BACKGROUND = 1, GAME = 4, BANNER = 8;
const AD_KIND = 12, AD_SHOWN_FOR = 13, AD_CLOSE_DELAY = 14, AD_CLOSABLE = 15;
const AD_CARD = 16, AD_CLOSE = 20, AD_PROGRESS = 24, HEADER = 32;
const Q_SPRITE = 0, Q_CORNERS = 1, Q_COLOR = 9, Q_RASTER = 13, Q_AXIS = 15, QUAD = 16;
const MISSING_SPRITE = -1, SOFT_DOT = -2;

// The platform's neutral colours around the game and in the ad stand-ins, the desktop's own
// (src/app/view/palette.h): {name: [r, g, b]} from the game, as CSS colours. A name the game
// does not give stops the page at once rather than drawing in a stale colour.
const COLOURS = ['bars', 'adStrip', 'adCard', 'adBorder', 'adBlock', 'adBadge', 'adShade'];
function cssColours(palette) {
  const css = {};
  for (const name of COLOURS) {
    const c = palette[name];
    if (!Array.isArray(c) || c.length !== 3) throw new Error(`the game gives no colour '${name}'`);
    css[name] = `rgb(${c[0]},${c[1]},${c[2]})`;
  }
  return css;
}

// Rasterising a frame may spend this long before sprites at new sizes are drawn, for a while,
// stretched from a size they already have (a growing sprite would otherwise rasterise every
// frame).
const RASTER_BUDGET_MS = 4;
// Sizes within about 3 % share a raster, so a pulsing button does not rasterise every frame.
function sizeBucket(px) {
  return px <= 32 ? Math.max(1, Math.round(px)) : 32 + Math.round(Math.log(px / 32) / Math.log(1.03));
}
// Tints in steps of 1/32, as the desktop keeps them.
const tintStep = (v) => Math.round(Math.min(Math.max(v, 0), 1) * 32);

function canvasOf(w, h) {
  const c = document.createElement('canvas');
  c.width = Math.max(1, Math.round(w));
  c.height = Math.max(1, Math.round(h));
  return c;
}

export class Renderer {
  // `readFile(path)` gives a sprite file's bytes (the content package holds them).
  // `palette`: the platform's colours as the game gives them (WebGame::paletteJson).
  constructor(canvas, sprites, palette, readFile) {
    this.canvas = canvas;
    this.colour = cssColours(palette);
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.sprites = sprites;  // by id: {name, file, w, h}
    this.readFile = readFile;
    this.images = new Map();  // id -> {state: 'loading' | 'ready' | 'broken', image, promise}
    this.rasters = new Map();  // id -> Map(key -> canvas)
    this.tinted = new Map();  // "id|key|tint" -> canvas
    this.byName = new Map(sprites.map((s, id) => [s.name, id]));
    this.spentMs = 0;
    this.missing = null;
    this.dot = null;
    this.rasterised = 0;
  }

  // Starts loading a sprite's drawing; the promise ends when it can be drawn.
  load(id) {
    let entry = this.images.get(id);
    if (entry) return entry.promise;
    const info = this.sprites[id];
    entry = { state: 'loading', image: null, promise: null };
    this.images.set(id, entry);
    entry.promise = (async () => {
      try {
        const bytes = this.readFile(info.file);
        const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
        const image = new Image();
        image.src = url;
        await image.decode();
        entry.image = image;
        entry.state = 'ready';
      } catch (e) {
        entry.state = 'broken';
        console.error(`sprite '${info.name}': ${info.file}: ${e}; drawn as a placeholder`);
      }
    })();
    return entry.promise;
  }

  // Every sprite the frame in `f` (at `base`) draws, loaded.
  async loadFrame(f, base) {
    const wanted = new Set();
    const n = f[base + QUAD_COUNT];
    for (let i = 0; i < n; ++i) {
      const id = f[base + HEADER + i * QUAD + Q_SPRITE];
      if (id >= 0) wanted.add(id);
    }
    for (const name of ['ad_banner', 'ad_interstitial', 'ad_video', 'ad_close'])
      if (this.byName.has(name)) wanted.add(this.byName.get(name));
    await Promise.all([...wanted].map((id) => this.load(id)));
  }

  // Loads the rest of the catalogue when the page is idle.
  loadAllLater() {
    let next = 0;
    const more = () => {
      if (next >= this.sprites.length) return;
      const id = next++;
      this.load(id).then(() => setTimeout(more, 0));
    };
    for (let k = 0; k < 4; ++k) more();
  }

  placeholder() {
    if (!this.missing) {
      // Magenta and black squares: plainly not game art.
      const c = canvasOf(16, 16), g = c.getContext('2d');
      for (let y = 0; y < 16; ++y)
        for (let x = 0; x < 16; ++x) {
          const edge = x === 0 || y === 0 || x === 15 || y === 15;
          g.fillStyle = edge || ((x >> 2) + (y >> 2)) % 2 === 0 ? '#ff00ff' : '#200020';
          g.fillRect(x, y, 1, 1);
        }
      this.missing = c;
    }
    return this.missing;
  }

  softDot() {
    if (!this.dot) {
      const n = 64, c = canvasOf(n, n), g = c.getContext('2d');
      const img = g.createImageData(n, n);
      for (let y = 0; y < n; ++y)
        for (let x = 0; x < n; ++x) {
          const dx = ((x + 0.5) / n) * 2 - 1, dy = ((y + 0.5) / n) * 2 - 1;
          let a = Math.min(Math.max(1 - Math.sqrt(dx * dx + dy * dy), 0), 1);
          a = a * a * (3 - 2 * a);  // smooth falloff to the rim
          const k = (y * n + x) * 4;
          img.data[k] = img.data[k + 1] = img.data[k + 2] = 255;
          img.data[k + 3] = Math.round(a * 255);
        }
      g.putImageData(img, 0, 0);
      this.dot = c;
    }
    return this.dot;
  }

  // The sprite rasterised at about w x h output pixels; null while its drawing loads.
  raster(id, w, h) {
    if (id === SOFT_DOT) return this.softDot();
    if (id < 0 || id >= this.sprites.length) return this.placeholder();
    const entry = this.images.get(id);
    if (!entry || entry.state === 'loading') {
      this.load(id);
      return null;
    }
    if (entry.state === 'broken') return this.placeholder();
    w = Math.min(Math.max(w, 1), 4096);
    h = Math.min(Math.max(h, 1), 4096);
    const key = sizeBucket(w) * 65536 + sizeBucket(h);
    let sizes = this.rasters.get(id);
    if (!sizes) this.rasters.set(id, (sizes = new Map()));
    let r = sizes.get(key);
    if (r) return r;
    if (this.spentMs >= RASTER_BUDGET_MS && sizes.size > 0 && w * h > 64 * 64) {
      // The nearest size this sprite has, stretched for now.
      let best = null, gap = Infinity;
      for (const c of sizes.values()) {
        const d = Math.abs(c.width - w) + Math.abs(c.height - h);
        if (d < gap) (gap = d), (best = c);
      }
      return best;
    }
    const started = performance.now();
    // The first size asked for in its bucket: a sprite that keeps its size is drawn exact.
    r = canvasOf(Math.round(w), Math.round(h));
    r.getContext('2d').drawImage(entry.image, 0, 0, r.width, r.height);
    sizes.set(key, r);
    ++this.rasterised;
    this.spentMs += performance.now() - started;
    return r;
  }

  // The raster multiplied by a colour (alpha is applied when drawn).
  tint(id, raster, r, g, b) {
    const key = `${id}|${raster.width}x${raster.height}|${tintStep(r)},${tintStep(g)},${tintStep(b)}`;
    let c = this.tinted.get(key);
    if (c) return c;
    if (this.tinted.size > 2000) this.tinted.clear();
    c = canvasOf(raster.width, raster.height);
    const x = c.getContext('2d');
    x.drawImage(raster, 0, 0);
    x.globalCompositeOperation = 'multiply';
    x.fillStyle = `rgb(${(tintStep(r) * 255) / 32},${(tintStep(g) * 255) / 32},${(tintStep(b) * 255) / 32})`;
    x.fillRect(0, 0, c.width, c.height);
    x.globalCompositeOperation = 'destination-in';
    x.drawImage(raster, 0, 0);
    this.tinted.set(key, c);
    return c;
  }

  spriteByName(name, w, h) {
    const id = this.byName.get(name);
    return id === undefined ? null : this.raster(id, w, h);
  }

  // Draws the frame at `base` (a float index into `f`).
  draw(f, base) {
    const ctx = this.ctx;
    this.spentMs = 0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = this.colour.bars;
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    const gx = f[base + GAME], gy = f[base + GAME + 1], gw = f[base + GAME + 2], gh = f[base + GAME + 3];
    if (gw > 0 && gh > 0) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(gx, gy, gw, gh);
      ctx.clip();
      const bg = (k) => Math.round(f[base + BACKGROUND + k] * 255);
      ctx.fillStyle = `rgb(${bg(0)},${bg(1)},${bg(2)})`;
      ctx.fillRect(gx, gy, gw, gh);
      this.drawQuads(f, base);
      ctx.restore();
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    if (f[base + BANNER + 2] > 0) this.drawBanner(f, base);
    if (f[base + AD_KIND] > 0) this.drawFullScreenAd(f, base);
  }

  drawQuads(f, base) {
    const ctx = this.ctx;
    const n = f[base + QUAD_COUNT];
    for (let i = 0; i < n; ++i) {
      const q = base + HEADER + i * QUAD;
      const id = f[q + Q_SPRITE];
      let r = this.raster(id, f[q + Q_RASTER], f[q + Q_RASTER + 1]);
      if (!r) continue;
      const cr = f[q + Q_COLOR], cg = f[q + Q_COLOR + 1], cb = f[q + Q_COLOR + 2];
      if (id !== MISSING_SPRITE && (tintStep(cr) < 32 || tintStep(cg) < 32 || tintStep(cb) < 32))
        r = this.tint(id, r, cr, cg, cb);
      ctx.globalAlpha = f[q + Q_COLOR + 3];
      ctx.imageSmoothingEnabled = id !== MISSING_SPRITE;
      const x0 = f[q + Q_CORNERS], y0 = f[q + Q_CORNERS + 1];
      const x1 = f[q + Q_CORNERS + 2], y1 = f[q + Q_CORNERS + 3];
      const x3 = f[q + Q_CORNERS + 6], y3 = f[q + Q_CORNERS + 7];
      if (f[q + Q_AXIS]) {
        // Drawn at the size it was rasterised at when that is the size asked for: a plain copy
        // of pixels, the sharpest.
        const w = x1 - x0, h = y3 - y0;
        const dx = Math.round(x0), dy = Math.round(y0);
        const dw = Math.abs(w - r.width) < 0.75 ? r.width : Math.max(1, Math.round(x1) - dx);
        const dh = Math.abs(h - r.height) < 0.75 ? r.height : Math.max(1, Math.round(y3) - dy);
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.drawImage(r, dx, dy, dw, dh);
      } else {
        // The image's top edge along corner 0 to 1, its left edge along corner 0 to 3: turns,
        // mirrors and pivots are all in the corners.
        ctx.setTransform((x1 - x0) / r.width, (y1 - y0) / r.width, (x3 - x0) / r.height,
                         (y3 - y0) / r.height, x0, y0);
        ctx.drawImage(r, 0, 0);
      }
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.imageSmoothingEnabled = true;
  }

  drawBanner(f, base) {
    const ctx = this.ctx;
    const sx = f[base + BANNER], sy = f[base + BANNER + 1], sw = f[base + BANNER + 2], sh = f[base + BANNER + 3];
    ctx.fillStyle = this.colour.adStrip;
    ctx.fillRect(sx, sy, sw, sh);
    const w = Math.min(sw, sh * 12.8);
    const x = Math.round(sx + (sw - w) / 2);
    const art = this.spriteByName('ad_banner', Math.round(w), Math.round(sh));
    if (art) {
      ctx.drawImage(art, x, sy, Math.round(w), sh);
      return;
    }
    ctx.fillStyle = this.colour.adCard;
    ctx.fillRect(x, sy, w, sh);
    ctx.strokeStyle = this.colour.adBorder;
    ctx.strokeRect(x + 0.5, sy + 0.5, w - 1, sh - 1);
  }

  drawFullScreenAd(f, base) {
    const ctx = this.ctx;
    const rect = (at) => [f[base + at], f[base + at + 1], f[base + at + 2], f[base + at + 3]];
    const [cx0, cy0, cw, ch] = rect(AD_CARD);
    const video = f[base + AD_KIND] === 2;
    ctx.fillStyle = this.colour.adShade;
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    const art = this.spriteByName(video ? 'ad_video' : 'ad_interstitial', cw, ch);
    if (art) {
      ctx.drawImage(art, cx0, cy0, cw, ch);
    } else {
      ctx.fillStyle = this.colour.adCard;
      ctx.fillRect(cx0, cy0, cw, ch);
      ctx.strokeStyle = this.colour.adBorder;
      ctx.strokeRect(cx0, cy0, cw, ch);
      if (video) {
        const [px, py, pw, ph] = rect(AD_PROGRESS);
        const k = Math.min(Math.max(f[base + AD_SHOWN_FOR] / f[base + AD_CLOSE_DELAY], 0), 1);
        ctx.fillStyle = this.colour.adBlock;
        ctx.fillRect(px, py, pw, ph);
        ctx.fillStyle = this.colour.adBadge;
        ctx.fillRect(px, py, pw * k, ph);
      }
    }
    const [bx, by, bw] = rect(AD_CLOSE);
    const r = bw / 2, x = bx + r, y = by + r;
    if (f[base + AD_CLOSABLE]) {
      const close = this.spriteByName('ad_close', bw, bw);
      if (close) {
        ctx.drawImage(close, bx, by, bw, bw);
        return;
      }
      ctx.fillStyle = this.colour.adBadge;
      ctx.beginPath();
      ctx.arc(x, y, r, 0, 2 * Math.PI);
      ctx.fill();
      return;
    }
    // The countdown: a grey ring that empties, and the seconds left.
    const delay = f[base + AD_CLOSE_DELAY], t = f[base + AD_SHOWN_FOR];
    const left = Math.min(Math.max(1 - t / delay, 0), 1);
    const disc = (radius, colour, from = 0, to = 1) => {
      ctx.fillStyle = colour;
      ctx.beginPath();
      ctx.moveTo(x, y);
      ctx.arc(x, y, radius, from * 2 * Math.PI - Math.PI / 2, to * 2 * Math.PI - Math.PI / 2);
      ctx.closePath();
      ctx.fill();
    };
    disc(r, this.colour.adBorder);
    if (left > 0) disc(r, this.colour.adBadge, 1 - left, 1);
    disc(r * 0.78, this.colour.adCard);
    ctx.fillStyle = this.colour.adBadge;
    ctx.font = `bold ${Math.round(r)}px sans-serif`;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(String(Math.max(1, Math.ceil(delay - t - 1e-6))), x, y);
  }
}
