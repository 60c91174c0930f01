// Debian's headless Chromium as a phone, for the browser tests and the measurements: landscape
// 915 x 412 CSS pixels at pixel ratio 2.6 with touch. Nothing is downloaded; puppeteer-core (pinned
// in tests/web/package-lock.json) drives the installed browser.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "../../tests/web/package.json"));
const puppeteer = require("puppeteer-core");

export const PhoneScreen = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };
export const FrameStep = 1 / 60;  // what every scripted frame advances, as on the desktop

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavrinel-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium-headless-shell",
    headless: "shell",
    args,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

function pageUrl(base, { seed, manual }) {
  const query = new URLSearchParams();
  if (seed !== undefined) query.set("seed", String(seed));
  if (manual) query.set("manual-frames", "");
  const text = query.toString().replace(/=(&|$)/g, "$1");
  return text ? `${base}?${text}` : base;
}

// A fresh browser context (its own storage and service workers) with one phone-sized page.
// `options.setup(arg)`, with `options.setupArg`, runs in the page before any of its scripts, on
// every load (to stub a browser service or fill the storage).
export async function openPhone(browser, base, options = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PhoneScreen);
  if (options.setup) await page.evaluateOnNewDocument(options.setup, options.setupArg);
  const phone = new Phone(context, page, base, options);
  await phone.load();
  return phone;
}

export class Phone {
  constructor(context, page, base, options) {
    this.context = context;
    this.page = page;
    this.base = base;
    this.options = options;
    this.errors = [];
    page.on("pageerror", (error) => this.errors.push(String(error)));
  }

  async load() {
    await this.page.goto(pageUrl(this.base, this.options), { waitUntil: "load" });
    await this.page.waitForFunction(() => window.tavrinel && window.tavrinel.started && window.tavrinelFirstFrame, { timeout: 30000 });
  }

  async reload(options = {}) {
    this.options = { ...this.options, ...options };
    await this.load();
  }

  async close() { await this.context.close(); }

  async dump() { return this.page.evaluate(() => tavrinel.dumpScene()); }

  async step(frames) { if (frames > 0) await this.page.evaluate((n) => tavrinel.step(n), frames); }

  // Plays a script in the desktop's script language (press, move, release, tap, drag, wheel, wait;
  // logical positions, y up) through the browser's own touch or mouse input, one frame per pointer
  // command, exactly as the desktop replays it. A wheel turns by mouse where the mouse last was.
  async play(script, by = "touch") {
    for (const step of parseScript(script)) {
      if (step.kind === "wait") {
        await this.step(Math.ceil(step.seconds / FrameStep - 1e-9));
        continue;
      }
      const seen = await this.page.evaluate(() => tavrinel.pointerEvents);
      if (step.kind === "wheel") {
        // In notches, up positive, as the desktop counts them; the page takes 100 CSS pixels for
        // one, and the driver's deltas reach it divided by the pixel ratio.
        const pixels = 100 * PhoneScreen.deviceScaleFactor;
        await this.page.mouse.wheel({ deltaX: step.x * pixels, deltaY: -step.y * pixels });
        await this.page.waitForFunction((n) => tavrinel.pointerEvents > n, { polling: 2, timeout: 5000 }, seen);
        await this.step(1);
        continue;
      }
      const at = await this.page.evaluate((x, y) => tavrinel.toPage(x, y), step.x, step.y);
      if (by === "touch") {
        if (step.kind === "press") await this.page.touchscreen.touchStart(at.x, at.y);
        else if (step.kind === "move") await this.page.touchscreen.touchMove(at.x, at.y);
        else await this.page.touchscreen.touchEnd();
      } else {
        if (step.kind !== "move") await this.page.mouse.move(at.x, at.y);
        if (step.kind === "press") await this.page.mouse.down();
        else if (step.kind === "move") await this.page.mouse.move(at.x, at.y);
        else await this.page.mouse.up();
      }
      // The page has the event before the frame that takes it runs.
      await this.page.waitForFunction((n) => tavrinel.pointerEvents > n, { polling: 2, timeout: 5000 }, seen);
      await this.step(1);
    }
  }
}

// The desktop's script language, the pointer, wheel and wait commands of it.
export function parseScript(text) {
  const steps = [];
  text.split("\n").forEach((raw, index) => {
    const words = raw.replace(/#.*/, "").trim().split(/\s+/).filter(Boolean);
    if (words.length === 0) return;
    const [command, ...rest] = words;
    const n = rest.map(Number);
    const fail = () => { throw new Error(`script line ${index + 1}: ${raw}`); };
    if (n.some(Number.isNaN)) fail();
    if (["press", "move", "release"].includes(command) && n.length === 2) steps.push({ kind: command, x: n[0], y: n[1] });
    else if (command === "tap" && n.length === 2) steps.push({ kind: "press", x: n[0], y: n[1] }, { kind: "release", x: n[0], y: n[1] });
    else if (command === "drag" && (n.length === 4 || n.length === 5)) {
      const seconds = n.length > 4 ? n[4] : 0.3;
      const moves = Math.max(1, Math.round(seconds / FrameStep));
      steps.push({ kind: "press", x: n[0], y: n[1] });
      for (let i = 1; i <= moves; ++i) {
        const u = i / moves;
        steps.push({ kind: "move", x: n[0] + (n[2] - n[0]) * u, y: n[1] + (n[3] - n[1]) * u });
      }
      steps.push({ kind: "release", x: n[2], y: n[3] });
    } else if (command === "wheel" && n.length === 2) steps.push({ kind: "wheel", x: n[0], y: n[1] });
    else if (command === "wait" && n.length === 1) steps.push({ kind: "wait", seconds: n[0] });
    else fail();
  });
  return steps;
}
