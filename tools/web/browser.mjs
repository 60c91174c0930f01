// The browsers the site is tested and measured in, each as a phone: Debian's headless Chromium
// (landscape 915 x 412 CSS pixels at pixel ratio 2.6 with touch), Firefox ESR over WebDriver BiDi and
// WebKit's MiniBrowser through WebKitWebDriver (under the X display). Nothing is downloaded:
// puppeteer-core drives Chromium and Firefox, selenium-webdriver WebKit, both pinned in
// tests/web/package-lock.json.
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "../../tests/web/package.json"));
const puppeteer = require("puppeteer-core");

export const PhoneScreen = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };
export const FrameStep = 1 / 60;  // what every scripted frame advances, as on the desktop

export async function launchBrowser(engine = "chromium") {
  if (engine === "firefox") return launchFirefox();
  if (engine === "webkit") return launchWebKit();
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

// Firefox ESR, driven over WebDriver BiDi.
async function launchFirefox() {
  return puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: true,
    // No update checks, telemetry or first-run pages: this machine has no network but its own.
    extraPrefsFirefox: { "app.update.enabled": false, "datareporting.policy.dataSubmissionEnabled": false,
      "browser.shell.checkDefaultBrowser": false, "network.captive-portal-service.enabled": false },
  });
}

// WebKitWebDriver serves WebDriver's classic protocol; each phone is a session of its own, a fresh
// MiniBrowser with no storage of the one before.
async function launchWebKit() {
  const port = await freePort();
  const server = spawn(process.env.WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"],
    { stdio: ["ignore", "ignore", "pipe"] });
  let failure = "";
  server.stderr.on("data", (d) => { failure += d; });
  const url = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    if (server.exitCode !== null) throw new Error(`WebKitWebDriver stopped (${server.exitCode}): ${failure}`);
    try { if ((await fetch(`${url}/status`)).ok) break; } catch (e) { /* not listening yet */ }
    if (tries > 100) throw new Error("WebKitWebDriver did not answer");
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return {
    engine: "webkit",
    url,
    async close() {
      server.kill();
      await new Promise((resolve) => server.exitCode !== null ? resolve() : server.on("exit", resolve));
    },
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    }).on("error", reject);
  });
}

// A fresh browser context (its own storage and service workers) with one phone-sized page.
// `options.setup(arg)`, with `options.setupArg`, runs in the page before any of its scripts, on
// every load (to stub a browser service or fill the storage; not in WebKit). `options.skipLoad`
// leaves the page blank, for a test that loads it itself.
export async function openPhone(browser, base, options = {}) {
  if (browser.engine === "webkit") {
    const phone = new WebKitPhone(browser, base, options);
    await phone.open();
    return phone;
  }
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PhoneScreen);
  if (options.setup) await page.evaluateOnNewDocument(options.setup, options.setupArg);
  const phone = new Phone(context, page, base, options);
  if (!options.skipLoad) await phone.load();
  return phone;
}

// What a phone does in every engine: load, read the scene, step frames and play the desktop's
// scripts through the browser's own pointer input. The engine's side is `evaluate` (a function
// run in the page), `waitFor` (until one returns true) and `pointer`.
class PhoneBase {
  async load() {
    await this.goto(pageUrl(this.base, this.options));
    await this.waitFor(() => Boolean(window.tavrinel && window.tavrinel.started && window.tavrinelFirstFrame), undefined, 30000);
  }

  async reload(options = {}) {
    this.options = { ...this.options, ...options };
    await this.load();
  }

  async dump() { return this.evaluate(() => tavrinel.dumpScene()); }

  async step(frames) { if (frames > 0) await this.evaluate((n) => tavrinel.step(n), frames); }

  // Plays a script in the desktop's script language (press, move, release, tap, drag, wheel, wait;
  // logical positions, y up) through the browser's own touch or mouse input, one frame per pointer
  // command, exactly as the desktop replays it. A wheel turns by mouse where the mouse last was.
  async play(script, by = "touch") {
    for (const step of parseScript(script)) {
      if (step.kind === "wait") {
        await this.step(Math.ceil(step.seconds / FrameStep - 1e-9));
        continue;
      }
      const seen = await this.evaluate(() => tavrinel.pointerEvents);
      const at = step.kind === "wheel" ? null : await this.evaluate((x, y) => tavrinel.toPage(x, y), step.x, step.y);
      await this.pointer(step, at, by);
      // The page has the event before the frame that takes it runs.
      await this.waitFor((n) => tavrinel.pointerEvents > n, seen);
      await this.step(1);
    }
  }
}

// Chromium and Firefox, through puppeteer.
export class Phone extends PhoneBase {
  constructor(context, page, base, options) {
    super();
    this.context = context;
    this.page = page;
    this.base = base;
    this.options = options;
    this.errors = [];
    page.on("pageerror", (error) => this.errors.push(String(error)));
  }

  async goto(url) { await this.page.goto(url, { waitUntil: "load" }); }
  async close() { await this.context.close(); }
  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  async waitFor(fn, arg, timeout = 5000) { await this.page.waitForFunction(fn, { polling: 2, timeout }, arg); }

  async pointer(step, at, by) {
    if (step.kind === "wheel") {
      // In notches, up positive, as the desktop counts them; the page takes 100 CSS pixels for
      // one, and the driver's deltas reach it divided by the pixel ratio.
      const pixels = 100 * PhoneScreen.deviceScaleFactor;
      await this.page.mouse.wheel({ deltaX: step.x * pixels, deltaY: -step.y * pixels });
    } else if (by === "touch") {
        if (step.kind === "press") await this.page.touchscreen.touchStart(at.x, at.y);
        else if (step.kind === "move") await this.page.touchscreen.touchMove(at.x, at.y);
        else await this.page.touchscreen.touchEnd();
      } else {
        if (step.kind !== "move") await this.page.mouse.move(at.x, at.y);
        if (step.kind === "press") await this.page.mouse.down();
        else if (step.kind === "move") await this.page.mouse.move(at.x, at.y);
        else await this.page.mouse.up();
    }
  }
}

// WebKit, through WebKitWebDriver. Its touch actions reach the page as mouse events, so it plays by
// mouse; the window is the X display's, the page letterboxed in it as on any screen.
class WebKitPhone extends PhoneBase {
  constructor(browser, base, options) {
    super();
    this.browser = browser;
    this.base = base;
    this.options = options;
    this.errors = [];
    this.page = null;
  }

  async open() {
    const { Builder } = require("selenium-webdriver");
    const minibrowser = process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
    this.driver = await new Builder().usingServer(this.browser.url).withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: minibrowser, args: ["--automation"] },
    }).build();
    await this.load();
  }

  async goto(url) { await this.driver.get(url); }
  async close() { await this.driver.quit(); }
  evaluate(fn, ...args) {
    return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  }
  async waitFor(fn, arg, timeout = 5000) {
    const { Condition } = require("selenium-webdriver");
    await this.driver.wait(new Condition("the page", () => this.evaluate(fn, arg)), timeout, undefined, 2);
  }

  async pointer(step, at, by) {
    if (step.kind === "wheel") throw new Error("the WebKit phone plays no wheel");
    const actions = this.driver.actions({ async: true });
    const to = { x: Math.round(at.x), y: Math.round(at.y), origin: "viewport" };
    if (step.kind === "press") await actions.move(to).press().perform();
    else if (step.kind === "move") await actions.move(to).perform();
    else await actions.move(to).release().perform();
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
