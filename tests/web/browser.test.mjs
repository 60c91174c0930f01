// The site in Debian's headless Chromium on a phone's screen (landscape 915 x 412 CSS pixels, pixel
// ratio 2.6, touch): what the page paints, its input, sound, storage and offline start
// (engines.test.mjs plays a turn in every engine).
//   SITE=build-web/site NATIVE=path/to/tavrinel node --test tests/web/
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../tools/web/serve.mjs";
import { launchBrowser, openPhone } from "../../tools/web/browser.mjs";
import { desktopDump, desktopPicture, desktopSkip } from "./desktop.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.SITE;
const turnScript = fs.readFileSync(path.join(here, "turn.script"), "utf8");
const seed = 3;

describe("the site in a phone's browser", { skip: !site && "SITE not set" }, () => {
  let server, browser, base;
  before(async () => {
    server = await startServer(site);
    base = `http://127.0.0.1:${server.address().port}/`;
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  // Every text the page paints is one the game laid out: an empty run of a wrapped line once
  // reached the canvas as "undefined" beside the coach's first emoji. Texts are measured and painted
  // at the few pixel sizes fonts are set at (whole up to 48, then every fourth) and scaled: a number
  // growing on screen once asked the page for a font at a new size every frame.
  test("the canvas paints only the game's texts, at the few sizes fonts are set at", async () => {
    const phone = await openPhone(browser, base, {
      seed, manual: true,
      setup: () => {
        window.painted = { count: 0, odd: [], sizes: new Set() };
        const contexts = [globalThis.CanvasRenderingContext2D, globalThis.OffscreenCanvasRenderingContext2D];
        const size = (context) => window.painted.sizes.add(Number(/([\d.]+)px/.exec(context.font)?.[1]));
        for (const proto of contexts.filter(Boolean).map((c) => c.prototype)) {
          const fillText = proto.fillText, measureText = proto.measureText;
          proto.fillText = function (text, ...rest) {
            window.painted.count += 1;
            if (typeof text !== "string" || text === "undefined") window.painted.odd.push(String(text));
            size(this);
            return fillText.call(this, text, ...rest);
          };
          proto.measureText = function (...args) {
            size(this);
            return measureText.apply(this, args);
          };
        }
      },
    });
    try {
      await phone.play(turnScript, "touch");
      const painted = await phone.page.evaluate(() => ({ ...window.painted, sizes: [...window.painted.sizes] }));
      assert.ok(painted.count > 100, `texts were painted (${painted.count})`);
      assert.deepEqual(painted.odd, []);
      const odd = painted.sizes.filter((px) => !(Number.isInteger(px) && (px <= 48 || px % 4 === 0)));
      assert.deepEqual(odd, [], `font sizes used: ${painted.sizes.sort((a, b) => a - b).join(" ")}`);
    } finally {
      await phone.close();
    }
  });

  // A tint multiplies an emoji's picture by a colour, and the item's alpha fades the result over
  // what lies below. On a black and on a white background, the pixels the picture covers whole
  // must be the plain picture's times the colour, faded by the alpha, for a tint that holds (a
  // picture of its own) and for a flash (a mix of two pictures). A flash, whose colour changes
  // every frame, must not make a picture a frame: for an emoji already shown, the picture a flash
  // in one of the game's colours needs was made ahead, in idle time.
  test("a tinted emoji paints as its picture times the colour, faded by its alpha", async () => {
    const phone = await openPhone(browser, base, { seed, manual: true, setup: watchPainter });
    try {
      const result = await phone.page.evaluate(async () => {
        const [emoji, other] = Object.keys((await (await fetch("emoji.json")).json()).pictures)
          .filter((e) => /\p{Extended_Pictographic}/u.test(e));
        Module.painter.text(4000, emoji);
        Module.painter.text(4001, other);
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = 200;
        const c = canvas.getContext("2d", { willReadFrequently: true });
        const paint = (colour, alpha, background, flash = false, text = 4000) => {
          // An emoji at the middle, 80 wide, not clipped.
          const list = window.oneItemList({ kind: 1, flags: flash ? 4 : 0, centre: [50, 50], size: [80, 80], amount: 1,
            colour: [...colour, alpha], text }, background);
          window.testPainter.paint(c, canvas, list, false);
          return c.getImageData(0, 0, 200, 200).data;
        };
        const black = [0, 0, 0], white = [1, 1, 1];
        const plain = paint(white, 1, black), plainOverWhite = paint(white, 1, white);
        const covered = [];
        for (let p = 0; p < plain.length; p += 4)
          if ([0, 1, 2].every((k) => Math.abs(plain[p + k] - plainOverWhite[p + k]) <= 1)) covered.push(p);
        const cases = [];
        const tints = [[[1, 0.35, 0.35], 1], [[0.55, 1, 0.55], 0.6], [[0.5, 0.5, 0.5], 1], [[0.9, 0.95, 1], 0.3]];
        for (const [colour, alpha] of tints) {
          for (const background of [black, white]) {
            for (const flash of [false, true]) {
              const tinted = paint(colour, alpha, background, flash);
              const off = [];
              for (const p of covered) for (const k of [0, 1, 2])
                off.push(Math.abs(tinted[p + k] - (background[k] * 255 * (1 - alpha) + alpha * plain[p + k] * colour[k])));
              off.sort((x, y) => x - y);
              // Where two filters resample fine detail a few pixels differ more; nearly all must match.
              cases.push({ colour, alpha, background, flash, p99: off[Math.floor(off.length * 0.99)] });
            }
          }
        }
        paint(white, 1, black, false, 4001);  // shown plain; then the page is idle
        await new Promise((resolve) => requestIdleCallback(() => requestIdleCallback(resolve)));
        const before = window.canvasesMade;
        for (let k = 1; k <= 10; ++k) paint([1, 1 - 0.065 * k, 1 - 0.065 * k], 1, black, true, 4001);  // a hit's flash
        return { covered: covered.length, cases, flashCanvases: window.canvasesMade - before };
      });
      assert.ok(result.covered > 1000, `the emoji covers pixels whole (${result.covered})`);
      for (const { colour, alpha, background, flash, p99 } of result.cases)
        assert.ok(p99 <= 3, `${flash ? "flash" : "tint"} ${colour} at alpha ${alpha} over ${background}: 1 % off by ${p99} or more`);
      assert.equal(result.flashCanvases, 0, "pictures a flash of ten strengths made");
    } finally {
      await phone.close();
    }
  });

  // The atlas comes in two pages, the first screen's pictures and the rest; a picture drawn from
  // the other page, or a page that did not load, paints nothing where the picture should be.
  test("every picture of the atlas paints, from either page", async () => {
    const phone = await openPhone(browser, base, { seed, manual: true, setup: watchPainter });
    try {
      const { pages, blank } = await phone.page.evaluate(async () => {
        const pictures = (await (await fetch("emoji.json")).json()).pictures;
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = 200;
        const c = canvas.getContext("2d", { willReadFrequently: true });
        const blank = [];
        for (const emoji of Object.keys(pictures)) {
          Module.painter.text(4000, emoji);
          // An emoji at the middle, 80 wide, not clipped.
          const list = window.oneItemList({ kind: 1, centre: [50, 50], size: [80, 80], amount: 1, colour: [1, 1, 1, 1], text: 4000 });
          window.testPainter.paint(c, canvas, list, false);
          const data = c.getImageData(0, 0, 200, 200).data;
          let lit = 0;
          for (let p = 0; p < data.length; p += 4) if (data[p] + data[p + 1] + data[p + 2] > 30) ++lit;
          if (lit < 200) blank.push(`${emoji} (page ${pictures[emoji][4]}): ${lit} pixels`);
        }
        return { pages: [...new Set(Object.values(pictures).map((p) => p[4]))].sort(), blank };
      });
      assert.deepEqual(pages, [0, 1], "pictures on both pages");
      assert.deepEqual(blank, []);
    } finally {
      await phone.close();
    }
  });

  // A buy is a press on an offer, a drag up to a team cell and a release there. With the y axis
  // flipped the press lands on the team row (empty) and nothing is bought; without moves the
  // release lands where the press began and the offer goes back.
  test("a touch drag buys a unit, where a tap at either end or a mirrored drag does not", async () => {
    const cases = [
      { name: "drag up", lines: "drag 150 238 150 504 0.4", spent: 3 },
      { name: "mirrored drag", lines: "drag 150 482 150 216 0.4", spent: 0 },
      { name: "tap on the offer", lines: "tap 150 238", spent: 0 },
      { name: "press and release without moves", lines: "press 150 238\nrelease 150 504", spent: 0 },
    ];
    for (const c of cases) {
      const phone = await openPhone(browser, base, { seed, manual: true });
      try {
        await phone.play("wait 0.5\ntap 640 360\nwait 3", "touch");
        const before = coins(await phone.dump());
        await phone.play(c.lines + "\nwait 1", "touch");
        assert.equal(before - coins(await phone.dump()), c.spent, c.name);
      } finally {
        await phone.close();
      }
    }
  });

  // The mouse hovers over the collection and the wheel turns down, up and down again: the browser
  // counts notches as the desktop does, so both end with the grid scrolled alike.
  test("the wheel scrolls the collection as on the desktop", { skip: desktopSkip }, async () => {
    const open = "wait 0.5\ntap 640 260        # Collection\nwait 1\nmove 640 380\nwait 0.2";
    const script = open + "\nwheel 0 -1\nwait 0.1\nwheel 0 1\nwait 0.1\nwheel 0 -1\nwait 0.5";
    const want = desktopDump(script, seed);
    const phone = await openPhone(browser, base, { seed, manual: true });
    try {
      await phone.play(open, "mouse");
      const still = panel(await phone.dump(), "CollectionPanel");
      await phone.play(script.slice(open.length), "mouse");
      const dump = await phone.dump();
      assert.notEqual(panel(dump, "CollectionPanel"), still, "the wheel moved the grid");
      assert.equal(dump, await want);
    } finally {
      await phone.close();
    }
  });

  // The desktop's painter and the page's paint the same list (the shop's first screen, the same
  // scene for the same seed and input) alike: at the same size, every 16-pixel square's mean colour
  // close to the other's. Text and pictures are drawn by other rasterisers, so single pixels
  // differ; a field the page read from the wrong place moves, resizes or recolours whole items.
  test("the page's painter paints a list as the desktop's does", { skip: desktopSkip }, async () => {
    const script = "wait 0.5\ntap 640 360        # Play\nwait 3";
    const want = desktopPicture(script, seed);
    const phone = await openPhone(browser, base, { seed, manual: true, skipLoad: true });
    try {
      await phone.page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
      await phone.load();
      await phone.play(script, "mouse");
      const seen = await phone.page.evaluate(async (png) => {
        tavrinel.repaint(false);
        const canvas = document.getElementById("game");
        const page = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const image = new Image();
        image.src = "data:image/png;base64," + png;
        await image.decode();
        const other = document.createElement("canvas");
        other.width = image.width;
        other.height = image.height;
        other.getContext("2d").drawImage(image, 0, 0);
        const desktop = other.getContext("2d").getImageData(0, 0, other.width, other.height).data;
        const Square = 16, width = canvas.width, squares = [];
        for (let sy = 0; sy + Square <= canvas.height; sy += Square) {
          for (let sx = 0; sx + Square <= width; sx += Square) {
            const off = [0, 0, 0];
            for (let y = sy; y < sy + Square; ++y)
              for (let x = sx; x < sx + Square; ++x)
                for (let k = 0; k < 3; ++k) off[k] += page[(y * width + x) * 4 + k] - desktop[(y * width + x) * 4 + k];
            squares.push({ x: sx, y: sy, off: Math.max(...off.map(Math.abs)) / (Square * Square) });
          }
        }
        squares.sort((a, b) => b.off - a.off);
        return { sizes: [width, canvas.height, other.width, other.height], worst: squares.slice(0, 3),
          mean: squares.reduce((sum, q) => sum + q.off, 0) / squares.length };
      }, (await want).toString("base64"));
      assert.deepEqual(seen.sizes, [1280, 720, 1280, 720]);
      assert.ok(seen.worst[0].off <= 48, `squares off by more than 48: ${JSON.stringify(seen.worst)}`);
      assert.ok(seen.mean <= 4, `off by ${seen.mean.toFixed(2)} on average`);
    } finally {
      await phone.close();
    }
  });

  // The page's drawing keeps the unchanged first items as a picture of their own, made between
  // frames; a frame painted with it must look as one painted whole: while the shop's room holds
  // still, and after a buy dragged an offer over the kept items, once the picture is made again.
  test("frames painted with the kept picture look as frames painted whole", async () => {
    const phone = await openPhone(browser, base, { seed, manual: true });
    const frame = async () => {
      await phone.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 30)));  // time between frames
      return phone.page.evaluate(() => {
        tavrinel.step(1);
        const list = tavrinel.readList();
        const canvas = document.getElementById("game"), context = canvas.getContext("2d");
        const kept = context.getImageData(0, 0, canvas.width, canvas.height).data;
        tavrinel.repaint(false);
        const whole = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let differ = 0;
        for (let i = 0; i < kept.length; ++i) if (Math.abs(kept[i] - whole[i]) > 2) ++differ;
        return { fromKept: tavrinel.keptItems, count: list.count, repaint: list.repaintKept, differ };
      });
    };
    try {
      await phone.play("wait 0.5\ntap 640 360\nwait 3", "touch");
      // The picture is made once the shop held still for half a second of frames.
      let still = 0;
      for (let i = 0; i < 60 && still < 5; ++i) {
        const now = await frame();
        assert.equal(now.differ, 0, `the shop, still, frame ${i} (${now.fromKept} of ${now.count} kept)`);
        if (now.fromKept > 0) ++still;
      }
      assert.ok(still > 0, "the still shop was painted from the kept picture");
      // A buy drags an offer over the kept items: the picture goes and is made again without it.
      await phone.play("drag 200 250 200 489 0.4", "touch");
      let repainted = false, after = 0;
      for (let i = 0; i < 120 && after === 0; ++i) {
        const now = await frame();
        assert.equal(now.differ, 0, `after the buy, frame ${i} (${now.fromKept} of ${now.count} kept, made again ${now.repaint})`);
        if (now.repaint) repainted = true;
        else if (repainted && now.fromKept > 0) ++after;
      }
      assert.ok(repainted && after > 0, "the picture was made again and then painted from");
    } finally {
      await phone.close();
    }
  });

  // Sound may start only once the player touched the page: the game asks for its music from the
  // first frame, but the audio context is resumed, and anything played, only after the first touch.
  test("sound starts with the first touch and not before", async () => {
    const phone = await openPhone(browser, base, { seed, manual: true, setup: stubAudio });
    const log = () => phone.page.evaluate(() => window.audioLog);
    try {
      await phone.play("wait 2", "touch");
      let seen = await log();
      assert.equal(seen.resumed, 0, "not resumed before a touch");
      assert.deepEqual(seen.started, [], "nothing played before a touch");
      await phone.play("tap 100 40\nwait 1", "touch");
      seen = await log();
      assert.equal(seen.resumed, 1, "resumed by the touch");
      assert.ok(seen.started.some((s) => s.loop), "the music plays");
      assert.ok(seen.started.every((s) => s.touched), "every sound after the touch");
    } finally {
      await phone.close();
    }
  });

  // A hit in battle buzzes the phone through navigator.vibrate, only while the Vibration setting
  // is on.
  test("hits vibrate only with the Vibration setting on", async () => {
    const toBattle = "wait 0.5\ntap 640 360\nwait 2\ndrag 200 250 200 489 0.4\nwait 1\ntap 1090 58\nwait 5\n" +
      "tap 640 62\ntap 756 62\nwait 3";
    for (const [setting, vibrates] of [["1", true], ["0", false]]) {
      const phone = await openPhone(browser, base, {
        seed, manual: true, setupArg: setting,
        setup: (value) => {
          localStorage.setItem("Tavrinel_Settings_Vibration", value);
          window.vibrations = [];
          navigator.vibrate = (milliseconds) => { window.vibrations.push(milliseconds); return true; };
        },
      });
      try {
        await phone.play(toBattle, "touch");
        assert.match(await phone.dump(), /\n {2}MatchEnd at/, "the battle was played");
        const vibrations = await phone.page.evaluate(() => window.vibrations);
        assert.equal(vibrations.length > 0, vibrates, `Vibration ${setting}: ${JSON.stringify(vibrations)}`);
        if (vibrates) assert.ok(vibrations.every((ms) => ms > 0 && ms < 1000), "short buzzes");
      } finally {
        await phone.close();
      }
    }
  });

  // Links reach window.open only for the web and mail; the game's own Contact button is one.
  test("only web and mail links reach window.open", async () => {
    const phone = await openPhone(browser, base, {
      seed, manual: true,
      setup: () => {
        window.opened = [];
        window.open = (url, target, features) => { window.opened.push([url, target, features]); return null; };
      },
    });
    const cases = [
      ["https://example.org/page?a=1", true], ["HTTP://example.org/", true], ["mailto:someone@example.org", true],
      ["javascript:alert(1)", false], ["file:///etc/passwd", false], ["data:text/html,<b>x</b>", false],
      ["ftp://example.org/", false], ["tel:+15551234", false], [" https://example.org/", false], ["", false],
    ];
    try {
      for (const [url, opens] of cases) {
        const opened = await phone.page.evaluate((link) => {
          window.opened.length = 0;
          const bytes = new TextEncoder().encode(link + "\0");
          const at = Module._malloc(bytes.length);
          Module.HEAPU8.set(bytes, at);
          Module._tavrinel_open_link(at);
          Module._free(at);
          return window.opened;
        }, url);
        assert.deepEqual(opened, opens ? [[url, "_blank", "noopener"]] : [], JSON.stringify(url));
      }
      await phone.play("wait 0.5\ntap 640 164        # Settings\nwait 1\ntap 508 138        # Contact\nwait 0.5", "touch");
      const opened = await phone.page.evaluate(() => window.opened.map(([url]) => url));
      assert.equal(opened.length, 1);
      assert.match(opened[0], /^mailto:/);
    } finally {
      await phone.close();
    }
  });

  // The analytics lines stay in the browser, the newest 2000 of them: a store already full drops
  // its oldest lines as the game writes new ones.
  test("the analytics store keeps the newest 2000 lines", async () => {
    const phone = await openPhone(browser, base, {
      seed, manual: true,
      setup: () => {
        if (localStorage.getItem("analytics.jsonl") === null)
          localStorage.setItem("analytics.jsonl", Array.from({ length: 1999 }, (_, i) => `old ${i}\n`).join(""));
      },
    });
    try {
      await phone.play("wait 0.5\ntap 640 360\nwait 1", "touch");
      const lines = (await phone.page.evaluate(() => localStorage.getItem("analytics.jsonl"))).split("\n").filter(Boolean);
      assert.equal(lines.length, 2000);
      const fresh = lines.filter((line) => !line.startsWith("old "));
      assert.ok(fresh.length >= 2, `the game wrote lines: ${fresh.join(" | ")}`);
      assert.equal(lines[0], `old ${fresh.length - 1}`, "the oldest lines went first");
      assert.ok(fresh.every((line) => JSON.parse(line).name), "the game's lines are events");
    } finally {
      await phone.close();
    }
  });

  test("the battle switches a player sets survive a reload", async () => {
    const toBattle = "wait 0.5\ntap 640 360\nwait 3\ndrag 150 238 150 504 0.4\nwait 1\ntap 1090 58\nwait 3";
    const fast = "tap 640 62        # Fast\nwait 0.5";
    const storedSpeed = () => phone.page.evaluate(() => localStorage.getItem("Tavrinel_BattleButton_Speed"));
    const phone = await openPhone(browser, base, { seed, manual: true });
    try {
      await phone.play(toBattle, "touch");
      assert.equal(await storedSpeed(), null);
      await phone.play(fast, "touch");
      assert.equal(await storedSpeed(), "1");
      await phone.reload();
      assert.equal(await storedSpeed(), "1");
      // The game took the stored state: the same tap now switches fast play off. The run was saved
      // at the battle's start, so Continue takes it back there.
      await phone.play("wait 0.5\ntap 640 465        # Continue\nwait 3\n" + fast, "touch");
      assert.equal(await storedSpeed(), "0");
    } finally {
      await phone.close();
    }
  });

  // The page starts two workers that play on its compiled module, to compile the game's code off
  // its thread (site/warm.js): the page's own game against a page and painter that show nothing,
  // and one headless run. A wrong argument or a call the stand-in page lacks shows here as an error,
  // and a script a worker cannot load as no report at all.
  test("the warm-up workers play their runs to the end without an error", async () => {
    const phone = await openPhone(browser, base, { seed, manual: true });
    try {
      await phone.page.waitForFunction(() => window.tavrinel.warmed, { timeout: 30000 });
      assert.deepEqual(await phone.page.evaluate(() => window.tavrinel.warmed), { errors: [] });
    } finally {
      await phone.close();
    }
  });

  // A browser without what the game needs (here wasm exceptions, as before Safari 15.2) gets a page
  // naming it, and none of the game's scripts is loaded.
  test("a browser without wasm exceptions is told so on a page of its own", async () => {
    const phone = await openPhone(browser, base, { manual: false, skipLoad: true, setup: () => { WebAssembly.validate = () => false; } });
    try {
      await phone.page.goto(base, { waitUntil: "load" });
      const page = await phone.page.evaluate(() => ({
        shown: !document.getElementById("unsupported").hidden,
        missing: document.getElementById("missing").textContent,
        game: typeof window.tavrinel,
        scripts: [...document.scripts].map((s) => s.src).filter(Boolean),
      }));
      assert.deepEqual(page, { shown: true, missing: "WebAssembly exception handling", game: "undefined", scripts: [] });
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });

  // A phone held sideways with a notch on the left and the home bar below: the game's screen, and
  // with it every control and text, lies inside the safe area; the page's colour fills the rest.
  test("the game lies inside the screen's safe area", async () => {
    const insets = { top: 0, left: 47, right: 47, bottom: 21 };
    const phone = await openPhone(browser, base, { manual: true, skipLoad: true });
    try {
      await phone.page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
      const cdp = await phone.page.createCDPSession();
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
      await phone.load();
      const seen = await phone.page.evaluate(() => {
        const rect = document.getElementById("game").getBoundingClientRect();
        return { canvas: [rect.left, rect.top, rect.right, rect.bottom], corners: [tavrinel.toPage(0, 0), tavrinel.toPage(1280, 720)],
          page: getComputedStyle(document.body).backgroundColor };
      });
      assert.deepEqual(seen.canvas, [insets.left, insets.top, 844 - insets.right, 390 - insets.bottom]);
      for (const { x, y } of seen.corners)
        assert.ok(x >= insets.left && x <= 844 - insets.right && y >= insets.top && y <= 390 - insets.bottom, `(${x}, ${y}) inside`);
      assert.equal(seen.page, "rgb(27, 20, 16)", "the letterbox bars' colour");
    } finally {
      await phone.close();
    }
  });

  // What an iPhone's home screen reads: its icon (180 pixels), the status bar over the game, and
  // the manifest's id.
  test("the page names its home-screen icon, status bar and id", async () => {
    const phone = await openPhone(browser, base, { manual: false });
    try {
      const page = await phone.page.evaluate(async () => {
        const icon = new Image();
        icon.src = document.querySelector("link[rel=apple-touch-icon]").href;
        await icon.decode();
        const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
        return {
          icon: [icon.naturalWidth, icon.naturalHeight],
          bar: document.querySelector("meta[name=apple-mobile-web-app-status-bar-style]").content,
          id: manifest.id,
        };
      });
      assert.deepEqual(page, { icon: [180, 180], bar: "black-translucent", id: "./" });
    } finally {
      await phone.close();
    }
  });

  // The page has no file system: a file named on its command line is not there, as the game says
  // itself. Without the page's own failing path calls, the missing file looked opened and the page
  // hung reading it.
  test("a file named in the address is refused as missing, and the game does not start", async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.goto(`${base}?script=turn.script`, { waitUntil: "load" });
      await page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 30000 });
      assert.equal(await page.evaluate(() => document.getElementById("message").textContent),
        "--script: File does not exist: turn.script\nRun with --help for more information.");
      assert.equal(await page.evaluate(() => window.tavrinelFirstFrame), undefined);
    } finally {
      await context.close();
    }
  });

  // The host sends no cache headers, as many do: the first visit must still download each file
  // once, the service worker keeping what the page has loaded rather than asking for it again.
  test("the first visit downloads each file once, and after it the site starts with no network", async () => {
    const from = server.requests.length;
    const phone = await openPhone(browser, base, { manual: false });
    try {
      // Ready once the worker is active, which it becomes only after every file is in its cache.
      await phone.page.evaluate(async () => { await navigator.serviceWorker.ready; });
      // The browser cannot take the warm-up workers offline; they are gone once they have reported.
      await phone.page.waitForFunction(() => window.tavrinel.warmed, { timeout: 30000 });
      const asked = server.requests.slice(from);
      assert.deepEqual(asked.filter((file, i) => asked.indexOf(file) !== i), [], "files downloaded twice");
      const files = fs.readdirSync(site).map((file) => "/" + file);
      assert.deepEqual(files.filter((file) => file !== "/index.html" && !asked.includes(file)), [], "files never downloaded");
      await phone.page.setOfflineMode(true);
      await phone.reload({ manual: false });
      assert.ok(await phone.page.evaluate(() => window.tavrinelFirstFrame > 0), "a frame was painted offline");
      assert.match(await phone.dump(), /PlayButton/);
    } finally {
      await phone.close();
    }
  });
});

// Keeps the page's painter where a test can reach it, and counts the canvases the page makes;
// `oneItemList(fields, background)` makes a list of one item on a 100 x 100 screen, by the names of
// the list's layout (backend/web/CanvasList.h). Runs in the page before its scripts.
function watchPainter() {
  window.oneItemList = (fields, background = [0, 0, 0]) => {
    const { header: H, item: I, headerFloats, itemFloats } = window.testPainter.layout;
    const header = new Float32Array(headerFloats), items = new Float32Array(itemFloats);
    header.set([100, 100], H.size);
    header.set([...background, 1], H.background);
    for (const [name, value] of Object.entries(fields)) items.set([value].flat(), I[name]);
    return { size: { x: 100, y: 100 }, header, items, count: 1, kept: 0 };
  };
  window.canvasesMade = 0;
  const createElement = document.createElement;
  document.createElement = function (name, ...rest) {
    if (String(name).toLowerCase() === "canvas") ++window.canvasesMade;
    return createElement.call(this, name, ...rest);
  };
  let page;
  Object.defineProperty(window, "tavrinel", {
    configurable: true,
    get: () => page,
    set(value) {
      const setPainter = value.setPainter;
      value.setPainter = (painter) => { window.testPainter = painter; setPainter.call(value, painter); };
      page = value;
    },
  });
}

// A WebAudio that records instead of playing: whether the context was resumed and every sound
// started, and whether the page had been touched by then. Runs in the page before its scripts.
function stubAudio() {
  const log = { resumed: 0, started: [] };
  window.audioLog = log;
  let touched = false;
  window.addEventListener("pointerdown", () => { touched = true; }, { capture: true });
  class Node { connect(next) { return next; } }
  class Source extends Node {
    constructor() { super(); this.loop = false; this.buffer = null; }
    start() { log.started.push({ loop: this.loop, touched }); }
    stop() {}
  }
  class Gain extends Node { constructor() { super(); this.gain = { value: 1 }; } }
  window.AudioContext = class {
    constructor() { this.state = "suspended"; this.destination = new Node(); }
    resume() { ++log.resumed; this.state = "running"; return Promise.resolve(); }
    createBuffer(channels, length) { const data = new Float32Array(length); return { length, getChannelData: () => data }; }
    createGain() { return new Gain(); }
    createBufferSource() { return new Source(); }
  };
}

function coins(dump) {
  const match = dump.match(/^ {6}Count at .* text "(\d+)"/m);
  assert.ok(match, "the coin count shows");
  return Number(match[1]);
}

// The lines of one object's subtree in a scene dump.
function panel(dump, name) {
  const lines = dump.split("\n");
  const start = lines.findIndex((line) => line.trimStart().startsWith(name + " "));
  assert.ok(start >= 0, `${name} is in the scene`);
  const depth = lines[start].search(/\S/);
  const end = lines.findIndex((line, i) => i > start && line.search(/\S/) <= depth);
  return lines.slice(start, end < 0 ? undefined : end).join("\n");
}
