function _vornworkDOM() {
  return { error: "Ação não suportada." };
}
function _vornworkJSON(action, expected, target, value) {
  return JSON.stringify(_vornworkDOM(action, expected, target, value));
}
