// Paints the game's draw list (backend/draw/README.md describes it) on the page's canvas, with the
// shipped DejaVu fonts and the emoji atlas made at build time from the desktop's emoji font. The
// list arrives as numbers in the wasm memory (backend/web/CanvasList.h).
"use strict";

(function () {
  const Family = "TavrinelText";
  const Styles = ["", "bold ", "italic ", "italic bold "];  // FontStyle: Regular, Bold, Italic, BoldItalic
  const Faces = [["DejaVuSans.woff2", "normal", "normal"], ["DejaVuSans-Bold.woff2", "normal", "bold"],
    ["DejaVuSans-Oblique.woff2", "italic", "normal"], ["DejaVuSans-BoldOblique.woff2", "italic", "bold"]];
  const Kind = { Shape: 0, Emoji: 1, Glyph: 2, Text: 3, Clip: 4, Unclip: 5 };
  const Shape = { Rect: 0, RoundRect: 1, Circle: 2, Ring: 3, Glow: 4, Triangle: 5, Diamond: 6, Frame: 7 };
  const Fill = { Horizontal: 0, Vertical: 1, Radial: 2 };
  // Where each field of the list's header and items lies (backend/web/CanvasList.h), handed over by
  // the game before its first list.
  let Layout = null, H = null, I = null, ItemFloats = 0;

  const measure = document.createElement("canvas").getContext("2d");
  const PreparedCharacters = "0123456789+-−★ LvABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!:.,'";
  // Work for when the page is idle; where the browser cannot say when that is, soon after a frame.
  const later = (task, timeout) => window.requestIdleCallback ? requestIdleCallback(task, { timeout })
    : setTimeout(() => task({ timeRemaining: () => 8 }), 0);
  // A queue worked through in idle time by `work`, at least one entry a call: a page that is never
  // idle still gets through it. Answers the function that adds an entry.
  function idleQueue(work) {
    const waiting = [];
    const next = (deadline) => {
      do work(waiting.shift()); while (waiting.length > 0 && deadline.timeRemaining() > 2);
      if (waiting.length > 0) later(next, 200);
    };
    return (entry) => {
      waiting.push(entry);
      if (waiting.length === 1) later(next, 200);
    };
  }
  let atlas = [], pictures = {}, glyphRanges = [];  // atlas: its pages, the first screen's first
  const texts = [];

  // Keeps a value made once; sizes that grow and shrink make many, so past a few thousand the kept
  // ones are let go.
  function remember(map, key, value) {
    if (map.size >= 4096) map.clear();
    map.set(key, value);
    return value;
  }
  const fonts = Styles.map(() => new Map());  // by style, then size: the CSS font
  function font(style, pixels) {
    const sized = fonts[style] || fonts[0];
    return sized.get(pixels) ?? remember(sized, pixels, `${Styles[style] || ""}${pixels}px ${Family}`);
  }
  const metricsKept = new Map();

  Module.painter = {
    width(text, style, pixels) {
      measure.font = font(style, pixels);
      return measure.measureText(text).width;
    },
    metrics(style, pixels) {
      const key = style + ":" + pixels;
      if (!metricsKept.has(key)) {
        measure.font = font(style, pixels);
        const m = measure.measureText("Hg");
        const ascent = m.fontBoundingBoxAscent ?? pixels * 0.928;
        const descent = m.fontBoundingBoxDescent ?? pixels * 0.236;
        metricsKept.set(key, { ascent, height: ascent + descent });
      }
      return metricsKept.get(key);
    },
    hasGlyph(codePoint) {
      let lo = 0, hi = glyphRanges.length - 1;
      while (lo <= hi) {
        const mid = (lo + hi) >> 1, [first, last] = glyphRanges[mid];
        if (codePoint < first) hi = mid - 1;
        else if (codePoint > last) lo = mid + 1;
        else return true;
      }
      return false;
    },
    emojiAspect(emoji) {
      const clusters = split(emoji);
      return clusters ? aspect(clusters) : 0;
    },
    text(number, text) { texts[number] = text; },
    // The first line measured or drawn at a size costs a font of its own at that size (a tenth of
    // a millisecond here, several times that on a phone): a number that pops up at a size not used
    // yet would pay it in the middle of a battle. The sizes the game rounds to are made ready in
    // idle time instead, the regular and bold faces, with the characters most labels use.
    prepare(sizes) {
      const ready = idleQueue(([style, pixels]) => {
        measure.font = font(style, pixels);
        measure.measureText(PreparedCharacters);
      });
      for (const pixels of sizes) for (const style of [0, 1]) ready([style, pixels]);
    },
    forgetTexts() { texts.length = 0; },
    layout(layout) {
      Layout = layout;
      H = layout.header;
      I = layout.item;
      ItemFloats = layout.itemFloats;
    },
    // The colours the game's looks flash towards (r g b, each 0..1). The deep pictures a flash
    // mixes with are made for each emoji as it first shows, in idle time, so that a unit's first
    // hit does not stop the battle to make them (about 2 ms a picture at 4x slowdown).
    flashTints(rgb) {
      for (let k = 0; k + 2 < rgb.length; k += 3) {
        const r = Math.min(rgb[k], 1), g = Math.min(rgb[k + 1], 1), b = Math.min(rgb[k + 2], 1);
        const amount = 1 - Math.min(r, g, b);
        if (amount >= 0.001) flashDeep.add(deepColourOf(r, g, b, amount));
      }
    },
  };

  // An emoji text as clusters the atlas has, or null.
  const splitKept = new Map();
  function split(emoji) {
    if (splitKept.has(emoji)) return splitKept.get(emoji);
    let clusters = null;
    if (pictures[emoji]) clusters = [emoji];
    else if (window.Intl && Intl.Segmenter) {
      const parts = [...new Intl.Segmenter().segment(emoji)].map((s) => s.segment);
      if (parts.length > 0 && parts.every((p) => pictures[p])) clusters = parts;
    }
    splitKept.set(emoji, clusters);
    return clusters;
  }

  // The fonts and the atlas are in before the game's first frame, so its first lines measure right.
  // They are fetched now, while the wasm compiles, rather than once it has: the game waits only for
  // whichever of the two takes longer.
  const faces = Faces.map(([file, style, weight]) =>
    new FontFace(Family, `url(${file})`, { style, weight }).load().then((face) => document.fonts.add(face)));
  const index = fetch("emoji.json").then((r) => r.json()).then((json) => { pictures = json.pictures; });
  const loadPage = (file) => new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = reject;
    image.src = file;
  });
  // Made bitmaps here, the pages are decoded off the page's thread as they load. An image is decoded
  // by its first draw, on the page's thread: the first page in the first frame (some 20 ms at 4x),
  // the second in idle time after it (a 60 ms task at 4x that a first tap could wait behind).
  const bitmap = (file) => window.createImageBitmap
    ? fetch(file).then((response) => response.blob()).then((blob) => createImageBitmap(blob))
    : loadPage(file);
  const picture = Promise.all([bitmap("emoji.png"), bitmap("emoji-2.png")]).then((pages) => { atlas = pages; });
  const glyphs = fetch("glyphs.json").then((r) => r.json()).then((json) => { glyphRanges = json; });
  const loaded = Promise.all([...faces, index, picture, glyphs]).catch((error) => console.warn("painter: " + error));
  Module.preRun.push(() => {
    Module.addRunDependency("painter");
    loaded.finally(() => Module.removeRunDependency("painter"));
  });

  const byte = (v) => Math.min(255, Math.max(0, Math.round(v * 255)));
  const colours = new Map();  // CSS colours by 0xRRGGBB
  function rgb(f, i) {
    const r = byte(f[i]), g = byte(f[i + 1]), b = byte(f[i + 2]);
    const key = (r << 16) | (g << 8) | b;
    return colours.get(key) ?? remember(colours, key, `rgb(${r},${g},${b})`);
  }

  // A context is handed a colour or font only when it differs from the one it has: each hand-over
  // is parsed again. A restore takes back what was handed over since the save, so it forgets both.
  function setFill(c, style) {
    if (c.tavrinelFill !== style) { c.fillStyle = style; c.tavrinelFill = style; }
  }
  function setFont(c, value) {
    if (c.tavrinelFont !== value) { c.font = value; c.tavrinelFont = value; }
  }
  function restore(c) {
    c.restore();
    c.tavrinelFill = c.tavrinelFont = null;
  }

  // Local box of an item, y down, centred: [-w/2, -h/2, w, h].
  function pathOf(c, shape, w, h, radius) {
    const x = -w / 2, y = -h / 2;
    c.beginPath();
    switch (shape) {
      case Shape.RoundRect: {
        const r = Math.max(0, Math.min(radius, w / 2, h / 2));
        c.moveTo(x + r, y);
        c.arcTo(x + w, y, x + w, y + h, r);
        c.arcTo(x + w, y + h, x, y + h, r);
        c.arcTo(x, y + h, x, y, r);
        c.arcTo(x, y, x + w, y, r);
        c.closePath();
        break;
      }
      case Shape.Circle: c.ellipse(0, 0, w / 2, h / 2, 0, 0, 2 * Math.PI); break;
      case Shape.Ring:
        c.ellipse(0, 0, w / 2, h / 2, 0, 0, 2 * Math.PI);
        c.ellipse(0, 0, w * 0.4, h * 0.4, 0, 0, 2 * Math.PI, true);
        break;
      case Shape.Triangle: c.moveTo(0, y); c.lineTo(x + w, y + h); c.lineTo(x, y + h); c.closePath(); break;
      case Shape.Diamond: c.moveTo(0, y); c.lineTo(x + w, 0); c.lineTo(0, y + h); c.lineTo(x, 0); c.closePath(); break;
      default: c.rect(x, y, w, h);
    }
  }

  // Only the part of the box that `amount` fills, the way `fill` runs.
  function clipFill(c, fill, amount, w, h) {
    if (amount >= 1) return;
    c.beginPath();
    if (fill === Fill.Horizontal) c.rect(-w / 2, -h / 2, w * Math.max(amount, 0), h);
    else if (fill === Fill.Vertical) c.rect(-w / 2, h / 2 - h * Math.max(amount, 0), w, h * Math.max(amount, 0));
    else {
      const r = Math.hypot(w, h);
      c.moveTo(0, 0);
      c.arc(0, 0, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.max(amount, 0));
      c.closePath();
    }
    c.clip();
  }

  // Width over height of an emoji text's clusters laid side by side at one height.
  function aspect(clusters) {
    let total = 0;
    for (const cl of clusters) total += pictures[cl][2] / pictures[cl][3];
    return total;
  }
  // Lays the clusters of an emoji text side by side over the box [x, y, w, h].
  function layEmoji(target, clusters, x, y, w, h) {
    const total = aspect(clusters);
    for (const cl of clusters) {
      const [sx, sy, sw, sh, page] = pictures[cl];
      const cw = w * (sw / sh) / total;
      target.drawImage(atlas[page], sx, sy, sw, sh, x, y, cw, h);
      x += cw;
    }
  }

  // Plain, tinted and silhouette pictures (`colour` null: plain) are made at the size they are
  // drawn, on canvases of their own kept in `map` (at most `map.limit`), the last ones made first:
  // drawn at the size made, they cost a copy where the atlas costs a resampling.
  function tintedPicture(map, key, clusters, colour, width, height, silhouette) {
    let picture = map.get(key);
    if (picture) {
      map.delete(key);  // the newest again
      map.set(key, picture);
      return picture;
    }
    if (map.size >= map.limit) {  // the oldest one's canvas is made over
      const [oldest, canvas] = map.entries().next().value;
      map.delete(oldest);
      picture = canvas;
    } else {
      picture = document.createElement("canvas");
    }
    picture.width = width;  // also clears it
    picture.height = height;
    const s = picture.getContext("2d");
    s.imageSmoothingQuality = "high";  // the atlas's pictures are shrunk here as on the game's canvas
    layEmoji(s, clusters, 0, 0, width, height);
    if (colour === null) {  // the plain picture at this size
      map.set(key, picture);
      return picture;
    }
    s.fillStyle = colour;
    s.globalCompositeOperation = silhouette ? "source-in" : "multiply";
    s.fillRect(0, 0, width, height);
    if (!silhouette) {  // multiply fills the transparent corners too; take the picture's shape again
      s.globalCompositeOperation = "destination-in";
      layEmoji(s, clusters, 0, 0, width, height);
    }
    map.set(key, picture);
    return picture;
  }

  // A tint that holds (an outline, a dimmed picture) gets a picture of its own. A flash changes
  // colour every frame; making a picture for each of its frames cost a third of a millisecond,
  // three times a hit. A flash (the list marks it) is drawn instead as a mix: every colour short of
  // white is a step from white towards the deepest colour on its way (one channel at zero), and
  //   picture * lerp(white, deepest, amount) = lerp(picture, picture * deepest, amount),
  // so the plain picture with the one tinted by the deepest colour drawn over it is exact, and
  // that one picture, made at the atlas's size, serves the whole flash at any size.
  const plainKept = Object.assign(new Map(), { limit: 128 });  // "text|width x height" -> canvas
  const heldKept = Object.assign(new Map(), { limit: 64 });  // "text|colour|silhouette|width x height" -> canvas
  const deepKept = Object.assign(new Map(), { limit: 96 });  // "text|deepest colour" -> canvas, 70 KB each
  const DeepSteps = 64;        // the deepest colour's channels, in steps: off by amount / 128 at most
  const deepColours = new Map();  // CSS colours by their steps
  function deepColourOf(r, g, b, amount) {
    const deep = (v) => Math.round((1 - (1 - v) / amount) * DeepSteps);
    const dr = deep(r), dg = deep(g), db = deep(b);
    const steps = (dr * (DeepSteps + 1) + dg) * (DeepSteps + 1) + db;
    return deepColours.get(steps) ?? remember(deepColours, steps,
      `rgb(${byte(dr / DeepSteps)},${byte(dg / DeepSteps)},${byte(db / DeepSteps)})`);
  }
  function deepPicture(text, clusters, colour) {
    let height = 0;
    for (const cl of clusters) height = Math.max(height, pictures[cl][3]);
    const width = Math.max(1, Math.ceil(height * aspect(clusters)));
    return tintedPicture(deepKept, `${text}|${colour}`, clusters, colour, width, height, false);
  }
  // The flash colours' deep pictures for the emojis shown, made ahead (Module.painter.flashTints).
  const flashDeep = new Set();
  const deepReady = new Set();  // emoji texts whose deep pictures were made ahead or are waiting
  const scratch = document.createElement("canvas").getContext("2d");
  // A picture made is drawn once, so that its first use in a frame costs no more than the next.
  const makeDeep = idleQueue(([text, clusters]) => {
    for (const colour of flashDeep) scratch.drawImage(deepPicture(text, clusters, colour), 0, 0, 1, 1);
  });
  // The atlas's later pages are drawn once in idle time after the first frame is shown, shrunk as the
  // game's canvas shrinks them (and decoded, where they are not bitmaps), so that the first screen
  // to show them does not stop for it (tools/web/emoji_atlas.cpp says why the first frame has a
  // page of its own).
  const decodePage = idleQueue((image) => {
    scratch.save();
    scratch.imageSmoothingQuality = "high";
    scratch.drawImage(image, 0, 0, 1, 1);
    scratch.restore();
  });
  // `pixels`: canvas pixels per unit of the box (read back from the context, the transform was an
  // object for the collector every time).
  function drawEmoji(c, text, w, h, pixels, f, i, silhouette, flash) {
    const clusters = split(text);
    if (!clusters || atlas.length === 0) return;
    if (flashDeep.size > 0 && !deepReady.has(text)) {
      deepReady.add(text);
      makeDeep([text, clusters]);
    }
    const r = Math.min(f[i + I.colour], 1), g = Math.min(f[i + I.colour + 1], 1), b = Math.min(f[i + I.colour + 2], 1);
    const amount = 1 - Math.min(r, g, b);
    if (!silhouette && amount < 0.001) {
      const tw = Math.max(1, Math.ceil(w * pixels)), th = Math.max(1, Math.ceil(h * pixels));
      c.drawImage(tintedPicture(plainKept, `${text}|${tw}x${th}`, clusters, null, tw, th, false), -w / 2, -h / 2, w, h);
      return;
    }
    if (silhouette || !flash) {
      const tw = Math.max(1, Math.ceil(w * pixels)), th = Math.max(1, Math.ceil(h * pixels));
      const colour = rgb(f, i + I.colour), key = `${text}|${colour}|${silhouette ? 1 : 0}|${tw}x${th}`;
      c.drawImage(tintedPicture(heldKept, key, clusters, colour, tw, th, silhouette), -w / 2, -h / 2, w, h);
      return;
    }
    const picture = deepPicture(text, clusters, deepColourOf(r, g, b, amount));
    // The plain picture, then the deep one over it, at the two alphas that make
    // lerp(background, lerp(plain, deep, amount), alpha): exact wherever the picture is opaque.
    const alpha = c.globalAlpha, over = alpha * amount;
    if (over < 0.999) {
      c.globalAlpha = alpha * (1 - amount) / (1 - over);
      layEmoji(c, clusters, -w / 2, -h / 2, w, h);
    }
    // A canvas drawn at another size is resampled afresh every time, and the finer filters cost
    // several times the plain one; the plain one is fine down to half the size.
    c.globalAlpha = over;
    c.imageSmoothingQuality = h * pixels < picture.height / 2 ? "medium" : "low";
    c.drawImage(picture, -w / 2, -h / 2, w, h);
    c.imageSmoothingQuality = "high";
    c.globalAlpha = alpha;
  }

  // A glow is a picture of its colour's gradient, made once and stretched over the item: filling a
  // radial gradient costs the browser every pixel of it every frame, where a picture costs a copy
  // (the glows were a third of a battle frame's painting at 4x slowdown).
  const GlowPixels = 64, MaxGlows = 256;
  const glows = new Map();  // by 0xRRGGBB
  function glowOf(f, i) {
    const r = byte(f[i]), g = byte(f[i + 1]), b = byte(f[i + 2]);
    const key = (r << 16) | (g << 8) | b;
    let glow = glows.get(key);
    if (!glow) {
      glow = document.createElement("canvas");
      glow.width = glow.height = GlowPixels;
      const g2 = glow.getContext("2d");
      const half = GlowPixels / 2;
      const gradient = g2.createRadialGradient(half, half, 0, half, half, half);
      for (const d of [0, 0.25, 0.5, 0.75, 1]) gradient.addColorStop(d, `rgba(${r},${g},${b},${(1 - d) * (1 - d)})`);
      g2.fillStyle = gradient;
      g2.fillRect(0, 0, GlowPixels, GlowPixels);
      if (glows.size >= MaxGlows) glows.clear();  // a colour fading through many shades
      glows.set(key, glow);
    }
    return glow;
  }

  function paintItem(c, f, i, s, ox, oy, height) {
    const kind = f[i + I.kind], w = f[i + I.size], h = f[i + I.size + 1];
    const cx = ox + f[i + I.centre] * s, cy = oy + (height - f[i + I.centre + 1]) * s;
    if (kind === Kind.Clip) {
      c.save();
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.beginPath();
      c.rect(cx - w * s / 2, cy - h * s / 2, w * s, h * s);
      c.clip();
      return;
    }
    if (kind === Kind.Unclip) { restore(c); return; }
    const alpha = f[i + I.colour + 3];
    if (alpha <= 0) return;
    c.globalAlpha = Math.min(alpha, 1);
    const rotation = -f[i + I.rotation] * Math.PI / 180;  // counter-clockwise with y up is clockwise with y down
    const cos = Math.cos(rotation) * s, sin = Math.sin(rotation) * s;
    c.setTransform(cos, sin, -sin, cos, cx, cy);
    const flags = f[i + I.flags];
    if (flags & 1) c.scale(-1, 1);
    const text = texts[f[i + I.text]] ?? "";  // an empty text comes as no number
    if (kind === Kind.Text) {
      if (text === "") return;
      // At the few pixel sizes it was measured at, scaled to its own: a font size the page has not
      // drawn at before costs a new font, which an animated scale would ask for every frame.
      const pixels = f[i + I.fontPixels];
      if (!(pixels > 0)) return;
      c.scale(f[i + I.fontSize] / pixels, f[i + I.fontSize] / pixels);  // the font at `pixels` canvas pixels, as measured
      setFont(c, font(f[i + I.style], pixels));
      setFill(c, rgb(f, i + I.colour));
      c.fillText(text, 0, 0);
      return;
    }
    const amount = f[i + I.amount];
    const clipped = amount < 1;
    if (clipped) { c.save(); clipFill(c, f[i + I.fill], amount, w, h); }
    if (kind === Kind.Shape) {
      const shape = f[i + I.shape];
      if (shape === Shape.Glow) {
        // A smooth gradient stretched needs no finer filter than the plain one.
        c.imageSmoothingQuality = "low";
        c.drawImage(glowOf(f, i + I.colour), -w / 2, -h / 2, w, h);
        c.imageSmoothingQuality = "high";
      } else if (shape === Shape.Frame) {
        c.strokeStyle = rgb(f, i + I.colour);
        c.lineWidth = 1 / s;
        c.strokeRect(-w / 2, -h / 2, w, h);
      } else if (shape === Shape.Rect) {
        setFill(c, rgb(f, i + I.colour));
        c.fillRect(-w / 2, -h / 2, w, h);
      } else {
        setFill(c, rgb(f, i + I.colour));
        pathOf(c, shape, w, h, f[i + I.radius]);
        c.fill("evenodd");
      }
    } else if (kind === Kind.Emoji) {
      drawEmoji(c, text, w, h, s, f, i, (flags & 2) !== 0, (flags & 4) !== 0);  // turning and mirroring keep the scale
    } else if (kind === Kind.Glyph) {
      const pixels = 64;
      setFont(c, font(0, pixels));
      const advance = glyphAdvance(text, pixels);
      const m = Module.painter.metrics(0, pixels);
      c.scale(w / advance, h / m.height);
      setFill(c, rgb(f, i + I.colour));
      c.fillText(text, -advance / 2, -m.height / 2 + m.ascent);
    }
    if (clipped) restore(c);
  }

  const advances = new Map();
  function glyphAdvance(text, pixels) {
    return advances.get(text) ?? remember(advances, text, Module.painter.width(text, 0, pixels) || pixels);
  }

  // Keeps `open`, the clips in force (as item offsets), up to date over an item; false for an
  // unclip with no clip to end, which is passed over.
  function track(open, f, i) {
    if (f[i + I.kind] === Kind.Clip) open.push(i);
    else if (f[i + I.kind] === Kind.Unclip) { if (open.length === 0) return false; open.pop(); }
    return true;
  }

  function paintItems(c, list, from, to, place, open) {
    for (let k = from; k < to; ++k) {
      const i = k * ItemFloats;
      if (track(open, list.items, i)) paintItem(c, list.items, i, place.s, place.ox, place.oy, list.size.y);
    }
  }

  function begin(c) {
    c.tavrinelFill = c.tavrinelFont = null;  // a canvas resized forgets its state
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.textBaseline = "alphabetic";
    c.imageSmoothingQuality = "high";
  }

  // The list's unchanged first items, painted once at the canvas's size and copied every frame
  // (backend/draw/KeptItems.h says when they are painted again). Painting them, and the browser
  // turning that into pixels, costs more than a frame, so it is done between frames: until the
  // picture is in, frames are painted whole. It is painted over on one canvas: a picture of the
  // screen's size made anew each time (an ImageBitmap) was memory the page's collector counted, and
  // the two of a fast battle started a full collection in it, some 20 ms at 4x slowdown.
  const keptCanvas = document.createElement("canvas");
  const keptContext = keptCanvas.getContext("2d", { alpha: false });
  let kept = false;   // whether keptCanvas holds the picture
  let making = null;  // what a picture is being made of
  function makeKept(list, view, place) {
    kept = false;
    const job = making = {
      list: { items: list.items.slice(0, list.kept * ItemFloats), size: { ...list.size } },
      count: list.kept, background: rgb(list.header, H.background), width: view.width, height: view.height, place,
    };
    later(() => {
      if (making !== job) return;
      if (keptCanvas.width !== job.width || keptCanvas.height !== job.height) {
        keptCanvas.width = job.width;
        keptCanvas.height = job.height;
      }
      begin(keptContext);
      setFill(keptContext, job.background);
      keptContext.fillRect(0, 0, job.width, job.height);
      const open = [];
      paintItems(keptContext, job.list, 0, job.count, job.place, open);
      for (let k = open.length; k > 0; --k) restore(keptContext);
      scratch.drawImage(keptCanvas, 0, 0, 1, 1);  // turned into pixels now, not by the first frame to copy it
      making = null;
      kept = true;
    }, 50);
  }

  tavrinel.setPainter({
    // The list the last frame built, as views on the wasm memory.
    read(module) {
      const pointer = module._tavrinel_list();
      if (!pointer) return null;
      const header = module.HEAPF32.subarray(pointer >> 2, (pointer >> 2) + Layout.headerFloats);
      const count = header[H.itemCount];
      return {
        size: { x: header[H.size], y: header[H.size + 1] },
        portrait: header[H.portrait] === 1,
        header,
        items: module.HEAPF32.subarray((pointer >> 2) + Layout.headerFloats, (pointer >> 2) + Layout.headerFloats + count * ItemFloats),
        count,
        kept: header[H.keptCount],
        repaintKept: header[H.repaintKept] === 1,
      };
    },
    // `keep` false paints every item afresh (tests compare the two ways). Answers how many items
    // came from the kept picture.
    paint(c, view, list, keep = true) {
      begin(c);
      if (!list) {
        setFill(c, "#1b1410");
        c.fillRect(0, 0, view.width, view.height);
        return 0;
      }
      const s = Math.min(view.width / list.size.x, view.height / list.size.y);
      const place = { s, ox: (view.width - list.size.x * s) / 2, oy: (view.height - list.size.y * s) / 2 };
      const open = [];
      let start = 0;
      if (keep && list.kept > 0) {
        const fits = kept && keptCanvas.width === view.width && keptCanvas.height === view.height;
        if (list.repaintKept || (!fits && !making)) makeKept(list, view, place);
        else if (fits) start = list.kept;
      }
      if (start > 0) {
        c.drawImage(keptCanvas, 0, 0);
        // The clips the kept items leave in force hold for the rest.
        for (let k = 0; k < start; ++k) track(open, list.items, k * ItemFloats);
        for (const i of open) paintItem(c, list.items, i, s, place.ox, place.oy, list.size.y);
      } else {
        setFill(c, rgb(list.header, H.background));
        c.fillRect(0, 0, view.width, view.height);
      }
      paintItems(c, list, start, list.count, place, open);
      for (let k = open.length; k > 0; --k) restore(c);
      return start;
    },
    // The list's layout, once the game has handed it over (tests build lists by it).
    get layout() { return Layout; },
    // The page's first frame is on screen.
    shown() { atlas.slice(1).forEach(decodePage); },
  });
})();
