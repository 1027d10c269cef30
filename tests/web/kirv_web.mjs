// What the browser test and the web benchmarks share: PNG files, the desktop
// editor's headless runs (the references), a static server for build-web/,
// headless Chromium through playwright-core, and a player of the headless
// script language that drives the page with real mouse and keyboard input.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- PNG --------------------------------------------------------------------------

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// An image as { width, height, rgb } (3 bytes a pixel).
export function readPng(file) {
  const buf = fs.readFileSync(file);
  let pos = 8, ihdr, palette, idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') ihdr = data;
    else if (type === 'PLTE') palette = data;
    else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const width = ihdr.readUInt32BE(0), height = ihdr.readUInt32BE(4);
  const depth = ihdr[8], colour = ihdr[9];
  if (ihdr[12] !== 0) throw new Error(`${file}: interlaced PNG`);
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colour];
  const bpp = Math.max(1, (channels * depth) >> 3), stride = (width * channels * depth + 7) >> 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const lines = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = lines.subarray(y * stride, (y + 1) * stride), up = y ? lines.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? out[i - bpp] : 0, b = up ? up[i] : 0, c = up && i >= bpp ? up[i - bpp] : 0;
      let v = src[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 3, line = y * stride;
      if (colour === 3 || colour === 0) {
        const bit = x * depth, v = (lines[line + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        if (colour === 3) palette.copy(rgb, o, v * 3, v * 3 + 3);
        else rgb.fill(Math.round((v * 255) / ((1 << depth) - 1)), o, o + 3);
      } else if (colour === 2 || colour === 6) {
        lines.copy(rgb, o, line + x * channels, line + x * channels + 3);
      } else {
        rgb.fill(lines[line + x * 2], o, o + 3);
      }
    }
  return { width, height, rgb };
}

export function writePng(file, { width, height, rgb }) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) rgb.copy(raw, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}

export function pixelAt(img, x, y) {
  const o = (y * img.width + x) * 3;
  return [img.rgb[o], img.rgb[o + 1], img.rgb[o + 2]];
}

// How two images differ, in the rectangle [x0, x1) x [y0, y1) when given:
// null when equal, else the count and the first pixel.
export function difference(a, b, rect) {
  if (a.width !== b.width || a.height !== b.height) return `${a.width}x${a.height} against ${b.width}x${b.height}`;
  const [x0, y0, x1, y1] = rect ?? [0, 0, a.width, a.height];
  let count = 0, first = null;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * a.width + x) * 3;
      if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) {
        if (!first) first = `(${x}, ${y}) is ${pixelAt(a, x, y)} for ${pixelAt(b, x, y)}`;
        ++count;
      }
    }
  return count ? `${count} pixels differ, first ${first}` : null;
}

// ---- The places and steps of tests/support/editor_harness.h -----------------------

export function loadPlaces(buildDir) {
  const file = path.join(buildDir, 'tests', 'web', 'places.json');
  const places = JSON.parse(fs.readFileSync(file, 'utf8'));
  const s = places.steps;
  const at = (template, [x, y]) => template.replaceAll('10001 10002', `${x} ${y}`);
  places.click = (p) => at(s.click, p);
  places.rightClick = (p) => at(s.rightClick, p);
  places.answer = (text) => s.answer.replace('@@TEXT@@', text);
  places.move = ([x, y]) => `move ${x} ${y}\n`;
  return places;
}

// ---- The desktop editor, headless -------------------------------------------------

const usersFile = (name) => /\.krv$/i.test(name) || /^(kirv\.cfg|lpt1\.pcl)$/i.test(name);

// Runs build/dist/kirvanto on a headless script in a fresh copy of the
// distribution (plus `files`, name -> bytes), with `env`. Returns the run's
// directory, exit code and standard error.
export async function runDesktop(buildDir, script, { files = {}, env = {}, dir } = {}) {
  const dist = path.join(buildDir, 'dist');
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kirv-web-ref-'));
  const work = dir ?? path.join(root, 'RUN');
  fs.mkdirSync(work, { recursive: true });
  for (const name of fs.readdirSync(dist)) {
    const from = path.join(dist, name);
    if (!usersFile(name) && fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(work, name));
  }
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(work, name), bytes);
  const scriptFile = path.join(root, 'script.txt');
  fs.writeFileSync(scriptFile, script + 'end\n');
  const childEnv = Object.fromEntries(Object.entries(process.env).filter(([k]) => !k.startsWith('KIRV_')));
  Object.assign(childEnv, { KIRV_DISPLAY: 'headless', KIRV_SCRIPT: scriptFile }, env);
  const child = spawn(path.join(dist, 'kirvanto'), [], { cwd: work, env: childEnv, stdio: ['ignore', 'ignore', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  const timer = setTimeout(() => child.kill('SIGKILL'), 60000);
  const code = await new Promise((r) => child.on('close', (c, sig) => r(sig ? 128 : c)));
  clearTimeout(timer);
  return { dir: work, root, code, err, path: (n) => path.join(work, n) };
}

// ---- build-web/ on a local server -------------------------------------------------

const mimeTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.css': 'text/css',
  '.json': 'application/json', '.png': 'image/png', '.ico': 'image/x-icon',
};

// Serves `dir` on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(dir) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = path.normalize(path.join(dir, rel));
    if (!file.startsWith(path.resolve(dir))) return res.writeHead(403).end();
    if (rel.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (e, data) => {
      if (e) return res.writeHead(404).end('not found');
      res.writeHead(200, { 'Content-Type': mimeTypes[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
  })));
}

// ---- Chromium -----------------------------------------------------------------------

// The browser: KIRV_CHROMIUM, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.KIRV_CHROMIUM) return process.env.KIRV_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome'])
    for (const d of (process.env.PATH ?? '').split(':')) {
      const p = path.join(d || '.', name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  return null;
}

export async function loadPlaywright() {
  try {
    return await import(path.join(here, 'node_modules', 'playwright-core', 'index.mjs'));
  } catch {
    return null;
  }
}

// A fresh profile in headless Chromium; resolves to { context, profile, close }.
export async function launch(playwright, chromiumPath) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kirv-web-profile-'));
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,   // playwright adds --no-sandbox without it
    acceptDownloads: true,
    viewport: { width: 1400, height: 1000 },
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  return {
    context,
    profile,
    close: async () => {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// ---- The page ---------------------------------------------------------------------

export const canvasFrames = (page) =>
  page.evaluate(() => Number(document.querySelector('canvas#screen')?.dataset.frames ?? 0));

// Opens the page and waits for its first present.
export async function openEditor(page, url, timeoutMs = 30000) {
  await page.goto(url + '?pointer=absolute');
  await page.waitForFunction(() => Number(document.querySelector('canvas#screen')?.dataset.frames ?? 0) > 0,
    null, { timeout: timeoutMs });
}

// The canvas as { width, height, rgb }, read with getImageData.
export async function readCanvas(page) {
  const b64 = await page.evaluate(() => {
    const c = document.querySelector('canvas#screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array((d.length / 4) * 3);
    for (let i = 0, o = 0; i < d.length; i += 4, o += 3) {
      rgb[o] = d[i];
      rgb[o + 1] = d[i + 1];
      rgb[o + 2] = d[i + 2];
    }
    let s = '';
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return [c.width, c.height, btoa(s)];
  });
  return { width: b64[0], height: b64[1], rgb: Buffer.from(b64[2], 'base64') };
}

// Waits until the canvas shows `ref` exactly (up to timeoutMs; only `rect`
// when given); on a mismatch writes the canvas as NAME-web.png beside
// NAME.png in outDir. Returns null or what differs.
export async function expectCanvas(page, ref, name, outDir, timeoutMs = 6000, rect = undefined) {
  const end = Date.now() + timeoutMs;
  let shot, diff;
  for (;;) {
    shot = await readCanvas(page);
    diff = difference(shot, ref, rect);
    if (!diff || Date.now() > end) break;
    await sleep(100);
  }
  if (diff) {
    fs.mkdirSync(outDir, { recursive: true });
    writePng(path.join(outDir, `${name}.png`), ref);
    writePng(path.join(outDir, `${name}-web.png`), shot);
    return `${name}: ${diff} (see ${path.join(outDir, name)}-web.png)`;
  }
  return null;
}

// Where screen pixel (x, y) is on the page, in CSS pixels: the middle of the
// block that the whole-number scale makes of it.
async function screenToPage(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.querySelector('canvas#screen').getBoundingClientRect();
    return [b.left, b.top, b.width / 640, b.height / 480];
  });
  return [r[0] + (x + 0.5) * r[2], r[1] + (y + 0.5) * r[3]];
}

const keyNames = {
  Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete', space: 'Space',
};

// The characters that a US keyboard gives with Shift, by their key.
const shifted = { '!': '1', '@': '2', '#': '3', $: '4', '%': '5', '^': '6', '&': '7', '*': '8', '(': '9', ')': '0',
  _: '-', '+': '=', '{': '[', '}': ']', '|': '\\', ':': ';', '"': "'", '<': ',', '>': '.', '?': '/', '~': '`' };

// A character typed as a person types it: Shift held for capitals and the
// shifted characters.
function typedKey(ch) {
  if (ch === ' ') return 'Space';
  if (/^[A-Z]$/.test(ch)) return `Shift+${ch}`;
  if (shifted[ch]) return `Shift+${shifted[ch]}`;
  return ch;
}

// A `key` argument of the headless script as playwright's key name.
export function playwrightKey(k) {
  const parts = k.split('+');
  let last = parts.pop();
  if (last === '' && k.endsWith('+')) last = '+';
  const mods = parts.filter(Boolean).map((m) => ({ Ctrl: 'Control' }[m] ?? m));
  const key = keyNames[last] ?? (last.length === 1 ? typedKey(last) : last);
  return [...mods, key].join('+').replace('Shift+Shift+', 'Shift+');
}

// Plays a headless script on the page in real time, with real input; `snap`
// lines call onSnap(name). Times are stretched by `slow`.
export async function playScript(page, script, { onSnap = async () => {}, slow = 1 } = {}) {
  const buttons = { left: 'left', right: 'right', middle: 'middle' };
  for (const raw of script.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [cmd, ...args] = line.split(/\s+/);
    const rest = raw.trim().slice(cmd.length + 1);
    if (cmd === 'wait') await sleep(Number(args[0]) * slow);
    else if (cmd === 'move') await page.mouse.move(...(await screenToPage(page, +args[0], +args[1])));
    else if (cmd === 'down') await page.mouse.down({ button: buttons[args[0]] });
    else if (cmd === 'up') await page.mouse.up({ button: buttons[args[0]] });
    else if (cmd === 'click') {
      if (args.length >= 3) await page.mouse.move(...(await screenToPage(page, +args[1], +args[2])));
      await page.mouse.down({ button: buttons[args[0]] });
      await sleep(100 * slow);
      await page.mouse.up({ button: buttons[args[0]] });
      await sleep(100 * slow);
    } else if (cmd === 'key') await page.keyboard.press(playwrightKey(args[0]));
    else if (cmd === 'type') {
      for (const ch of rest) {
        await page.keyboard.press(typedKey(ch));
        await sleep(50 * slow);
      }
    } else if (cmd === 'snap') await onSnap(args[0]);
    else if (cmd === 'end') break;
    else throw new Error(`script line not played: ${raw}`);
  }
}

// The names of the snaps of a script, in order.
export const snapsOf = (script) => [...script.matchAll(/^\s*snap\s+(\S+)/gm)].map((m) => m[1]);
