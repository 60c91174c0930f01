"use strict";
// Paints the game's draw list on the canvas.
tavrinel.setPainter({
  read() { return null; },
  paint(context, view) {
    context.fillStyle = "#1b1410";
    context.fillRect(0, 0, view.width, view.height);
  },
});
