// Fault switches: a test makes matching requests fail (a status and body), wait (a delay) or break (an event
// stream cut after some events or bytes). A switch matches a method (any when absent) and a path: exact, or a
// prefix when it ends in "*". The query is not part of the match.

let nextFaultId = 1;

function normalise(spec) {
  if (typeof spec !== "object" || spec === null || typeof spec.path !== "string" || !spec.path.startsWith("/")) {
    throw new Error("Um interruptor precisa de um caminho que comece por /.");
  }
  const fault = { id: nextFaultId++, path: spec.path };
  if (spec.method !== undefined) fault.method = String(spec.method).toUpperCase();
  for (const key of ["status", "delayMs", "cutAfterEvents", "cutAfterBytes", "times"]) {
    if (spec[key] !== undefined) {
      const value = Number(spec[key]);
      if (!Number.isInteger(value) || value < 0)
        throw new Error(`O valor de ${key} tem de ser um inteiro não negativo.`);
      fault[key] = value;
    }
  }
  if (fault.status !== undefined && (fault.status < 100 || fault.status > 599)) {
    throw new Error("O estado HTTP tem de estar entre 100 e 599.");
  }
  if ("body" in spec) fault.body = spec.body;
  if (typeof spec.bodyText === "string") fault.bodyText = spec.bodyText;
  if (typeof spec.contentType === "string") fault.contentType = spec.contentType;
  if (typeof spec.headers === "object" && spec.headers !== null) fault.headers = { ...spec.headers };
  return fault;
}

function matches(fault, method, path) {
  if (fault.method !== undefined && fault.method !== method) return false;
  return fault.path.endsWith("*") ? path.startsWith(fault.path.slice(0, -1)) : path === fault.path;
}

export function createFaults() {
  let list = [];
  return {
    /** Adds a switch; answers its id. */
    add(spec) {
      const fault = normalise(spec);
      list.push(fault);
      return fault.id;
    },
    remove(id) {
      list = list.filter((fault) => fault.id !== id);
    },
    clear() {
      list = [];
    },
    list() {
      return list.map((fault) => ({ ...fault }));
    },
    /** The first switch for this request, counting one use of it. */
    take(method, path) {
      const fault = list.find((candidate) => matches(candidate, method, path));
      if (!fault) return null;
      if (fault.times !== undefined) {
        fault.times -= 1;
        if (fault.times <= 0) this.remove(fault.id);
      }
      return fault;
    },
  };
}
