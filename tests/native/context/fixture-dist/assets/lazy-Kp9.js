export function start(root) { if (root) root.textContent = "olá"; }
