import("./lazy-Kp9.js").then((m) => m.start(document.getElementById("root")));
