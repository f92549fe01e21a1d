// The transcript label of one tool call.

function text(args: Record<string, unknown>, key: string): string {
  const value = args[key];
  return typeof value === "string" ? value : "";
}

/** The first `n` characters, counted by code points so that no emoji is split. */
function firstChars(value: string, n: number): string {
  return Array.from(value).slice(0, n).join("");
}

export function toolStepLabel(name: string, args: Record<string, unknown> | unknown[]): string {
  const record: Record<string, unknown> = Array.isArray(args) ? {} : args;
  switch (name) {
    case "read_file":
      return `ler ${text(record, "path")}`;
    case "list_dir":
      return `listar ${text(record, "path")}`;
    case "glob":
      return `procurar ${text(record, "pattern")}`;
    case "grep":
      return `grep "${text(record, "pattern")}"`;
    case "fetch_url":
      return `abrir ${text(record, "url")}`;
    case "edit_file":
      return `editar ${text(record, "path")}`;
    case "write_file":
      return `escrever ${text(record, "path")}`;
    case "bash":
      return `$ ${text(record, "command")}`;
    case "task": {
      const description = text(record, "description");
      return `subagente: ${description !== "" ? description : firstChars(text(record, "prompt"), 40)}`;
    }
    case "spawn_agents": {
      const agents = record.agents;
      return `⇶ ${Array.isArray(agents) ? agents.length : 0} agentes em paralelo`;
    }
    case "verify":
      return `verificar (céticos): ${firstChars(text(record, "claim"), 40)}`;
    default:
      return name;
  }
}
