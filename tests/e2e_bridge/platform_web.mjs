// A stand-in for the platform's web hosts: one HTTPS server with a
// self-signed certificate for the platform's domain and every host below it,
// reached through a local proxy that tunnels every CONNECT to it, whatever
// host was asked for. So a page can fetch "https://<host>.<domain>/..." on
// the default port, as the bridge's address rule demands, without DNS.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { createServer as createHttpsServer } from "node:https";
import { connect } from "node:net";
import { join } from "node:path";

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolve(server.address().port));
  });
}

// Writes a key and a self-signed certificate for `domain`, "*.domain" and
// the `others` hosts into `folder`; answers their texts and the
// certificate's file.
export function makeCertificate(folder, domain, others = []) {
  const key = join(folder, "key.pem");
  const cert = join(folder, "cert.pem");
  const names = [domain, "*." + domain, ...others].map((name) => "DNS:" + name).join(",");
  execFileSync(
    "openssl",
    [
      "req",
      "-x509",
      "-newkey",
      "rsa:2048",
      "-nodes",
      "-days",
      "2",
      "-keyout",
      key,
      "-out",
      cert,
      "-subj",
      "/CN=" + domain,
      "-addext",
      "subjectAltName=" + names,
    ],
    { stdio: "ignore" },
  );
  return { key: readFileSync(key), cert: readFileSync(cert), certFile: cert };
}

// Starts the HTTPS server (requests go to `handler`) and the tunnelling
// proxy in front of it. Answers { proxy: "127.0.0.1:port", tunnels, close }:
// `tunnels` lists the "host:port" of every CONNECT in order.
export async function startPlatformWeb({ key, cert }, handler) {
  const sockets = new Set();
  const track = (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  };
  const web = createHttpsServer({ key, cert }, handler);
  web.on("connection", track);
  const webPort = await listen(web);

  const tunnels = [];
  const proxy = createHttpServer((request, response) => {
    // Plain http never reaches the platform.
    response.writeHead(502).end();
  });
  proxy.on("connection", track);
  proxy.on("connect", (request, client, head) => {
    tunnels.push(request.url);
    const upstream = connect(webPort, "127.0.0.1", () => {
      client.write("HTTP/1.1 200 Connection Established\r\n\r\n");
      if (head.length) upstream.write(head);
      upstream.pipe(client);
      client.pipe(upstream);
    });
    track(upstream);
    upstream.on("error", () => client.destroy());
    client.on("error", () => upstream.destroy());
  });
  const proxyPort = await listen(proxy);

  return {
    proxy: "127.0.0.1:" + proxyPort,
    tunnels,
    close() {
      for (const socket of sockets) socket.destroy();
      web.close();
      proxy.close();
    },
  };
}
