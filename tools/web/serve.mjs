// Serves a folder over HTTP on the loopback address only, as any static host would: no special headers.
//   node tools/web/serve.mjs FOLDER [PORT]
// Imported, startServer(folder, port) resolves to the listening server (port 0 picks a free one).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".svg": "image/svg+xml", ".ttf": "font/ttf", ".woff2": "font/woff2", ".txt": "text/plain",
};

// The server keeps the path of every request it answered in `server.requests`, for measuring what a
// visit downloads.
export function startServer(folder, port = 0) {
  const root = path.resolve(folder);
  const requests = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    requests.push(url.pathname);
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root)) { response.writeHead(403).end(); return; }
    if (file.endsWith(path.sep)) file = path.join(file, "index.html");
    fs.readFile(file, (error, data) => {
      if (error) { response.writeHead(404).end("not found"); return; }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
      response.end(data);
    });
  });
  server.requests = requests;
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder = "build-web/site", port = "8080"] = process.argv.slice(2);
  startServer(folder, Number(port)).then((server) => console.log(`http://localhost:${server.address().port}/`));
}
