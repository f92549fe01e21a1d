import type { AgentTool } from "./agentTypes";
import { errorMessage } from "./errorMessage";
import { projectRelativePath, resolveProjectPath, shellQuote } from "./projectPaths";
import { runCommand } from "./runCommand";
import { failure, textArg } from "./toolArgs";
import { genericFailedText, noMatchesText } from "./toolTexts";

/** The `find` line of a glob; find's "*" also matches "/", so "**" needs no special case. */
export function globCommand(pattern: string): string {
  const quoted = shellQuote(`./${pattern.replaceAll("**", "*")}`);
  return (
    "find . -type f -not -path '*/node_modules/*' -not -path '*/.git/*' -not -path '*/.next/*' -path " +
    `${quoted} 2>/dev/null | head -300`
  );
}

/**
 * The search line: git grep first; plain grep when git grep itself failed. A git grep cut off by `head` dies of
 * SIGPIPE (141), which is a success here. Both take the pattern after "--", so it can never become an option.
 */
export function grepCommand(pattern: string, relativePath: string): string {
  const qp = shellQuote(pattern);
  const qd = shellQuote(relativePath);
  return (
    `git grep -nI -E -- ${qp} -- ${qd} 2>/dev/null | head -100; s=\${PIPESTATUS[0]}; ` +
    `if [ "$s" -ne 0 ] && [ "$s" -ne 141 ]; then ` +
    `grep -rnI -E --exclude-dir=node_modules --exclude-dir=.git -- ${qp} ${qd} 2>/dev/null | head -100; fi`
  );
}

export const globTool: AgentTool = {
  name: "glob",
  description: 'Encontra ficheiros por padrão glob (ex.: "src/**/*.ts"). Ignora node_modules/.git.',
  parameters: {
    type: "object",
    properties: { pattern: { type: "string", description: "Padrão glob relativo à raiz." } },
    required: ["pattern"],
  },
  readOnly: true,
  async run(args, ctx) {
    try {
      const out = await runCommand(ctx.cwd, globCommand(textArg(args, "pattern")), ctx.signal);
      return { output: out.stdout.trim() || noMatchesText };
    } catch (error) {
      return failure(genericFailedText(errorMessage(error)));
    }
  },
};

export const grepTool: AgentTool = {
  name: "grep",
  description: "Procura um padrão (regex) no conteúdo dos ficheiros. Devolve ficheiro:linha:texto.",
  parameters: {
    type: "object",
    properties: {
      pattern: { type: "string", description: "O padrão (regex estilo grep -E)." },
      path: { type: "string", description: "Subdiretório a limitar, opcional." },
    },
    required: ["pattern"],
  },
  readOnly: true,
  async run(args, ctx) {
    try {
      const p = resolveProjectPath(ctx.cwd, textArg(args, "path") || ".");
      const command = grepCommand(textArg(args, "pattern"), projectRelativePath(ctx.cwd, p));
      const out = await runCommand(ctx.cwd, command, ctx.signal);
      return { output: out.stdout.trim() || noMatchesText };
    } catch (error) {
      return failure(genericFailedText(errorMessage(error)));
    }
  },
};
