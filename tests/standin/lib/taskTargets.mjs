// A task-browser model turn may name a `work_act` target by the element's label, { "label": "Nome" }: it is turned
// into that element's id in the newest observation the turn's request carries.

/** The elements of the newest observation among the request's tool messages, or null. */
function latestElements(body) {
  const messages = Array.isArray(body?.messages) ? body.messages : [];
  for (let i = messages.length - 1; i >= 0; i--) {
    const message = messages[i];
    if (message?.role !== "tool" || typeof message.content !== "string") continue;
    try {
      const view = JSON.parse(message.content);
      if (Array.isArray(view?.elements)) return view.elements;
    } catch {
      // Not an observation.
    }
  }
  return null;
}

function findTarget(elements, label) {
  const wanted = String(label).trim().toLowerCase();
  const byLabel = (element) =>
    String(element?.label ?? "")
      .trim()
      .toLowerCase();
  const found =
    elements.find((element) => byLabel(element) === wanted) ??
    elements.find((element) => byLabel(element).includes(wanted));
  // An unknown label becomes an id no page has, which the agent refuses.
  return found && Number.isInteger(found.id) ? found.id : 9999;
}

/** The script with every { label } target resolved against the request's latest observation. */
export function resolveTaskTargets(script, body) {
  if (!Array.isArray(script.toolCalls)) return script;
  let elements;
  const toolCalls = script.toolCalls.map((call) => {
    const target = call.arguments?.target;
    if (typeof target !== "object" || target === null || typeof target.label !== "string") return call;
    elements ??= latestElements(body) ?? [];
    return { ...call, arguments: { ...call.arguments, target: findTarget(elements, target.label) } };
  });
  return { ...script, toolCalls };
}
