import type { AgentTool } from "./agentTypes";
import { cancelledByUserText } from "./agentTexts";
import { errorMessage } from "./errorMessage";
import { listProjectDir, readProjectFile, writeProjectFile } from "./nativeCode";
import { projectRelativePath, resolveProjectPath } from "./projectPaths";
import { cutText, failure, numberArg, textArg } from "./toolArgs";
import {
  changedMeanwhileText,
  createSummary,
  editFailedText,
  editSummary,
  editedText,
  emptyDirText,
  emptyFileText,
  genericFailedText,
  oldTextEmptyText,
  oldTextMissingText,
  oldTextRepeatedText,
  overwriteSummary,
  readFailedText,
  writeFailedText,
  writtenText,
} from "./toolTexts";

export const defaultReadLines = 2_000;
export const editPreviewChars = 400;
export const writePreviewChars = 2_000;

function byUnits(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

export const readFileTool: AgentTool = {
  name: "read_file",
  description: "Lê o conteúdo de um ficheiro do projeto, com números de linha. Usa antes de editar.",
  parameters: {
    type: "object",
    properties: {
      path: { type: "string", description: "Caminho relativo à raiz do projeto." },
      offset: { type: "number", description: "Linha inicial (1-indexed), opcional." },
      limit: { type: "number", description: "Nº de linhas, opcional (default 2000)." },
    },
    required: ["path"],
  },
  readOnly: true,
  async run(args, ctx) {
    try {
      const p = resolveProjectPath(ctx.cwd, textArg(args, "path"));
      const text = await readProjectFile(ctx.cwd, p);
      const start = Math.max(0, Math.floor((numberArg(args, "offset") ?? 1) - 1));
      const count = Math.floor(numberArg(args, "limit") ?? defaultReadLines);
      const lines = text.split("\n").slice(start, start + Math.max(0, count));
      if (lines.length === 0) return { output: emptyFileText };
      return { output: lines.map((line, i) => `${start + i + 1}\t${line}`).join("\n") };
    } catch (error) {
      return failure(readFailedText(errorMessage(error)));
    }
  },
};

export const listDirTool: AgentTool = {
  name: "list_dir",
  description: "Lista ficheiros e pastas de um diretório do projeto.",
  parameters: {
    type: "object",
    properties: { path: { type: "string", description: 'Diretório (relativo; "." = raiz).' } },
    required: ["path"],
  },
  readOnly: true,
  async run(args, ctx) {
    try {
      const path = textArg(args, "path");
      const p = resolveProjectPath(ctx.cwd, path === "" ? "." : path);
      const names = (await listProjectDir(ctx.cwd, p))
        .filter((entry) => !entry.name.startsWith(".") && entry.name !== "node_modules")
        .map((entry) => (entry.is_dir ? `${entry.name}/` : entry.name))
        .sort(byUnits);
      return { output: names.length === 0 ? emptyDirText : names.join("\n") };
    } catch (error) {
      return failure(genericFailedText(errorMessage(error)));
    }
  },
};

export const editFileTool: AgentTool = {
  name: "edit_file",
  description:
    "Substitui uma ocorrência EXATA de texto num ficheiro (incluindo indentação). O old_string tem de ser único. Pede confirmação.",
  parameters: {
    type: "object",
    properties: {
      path: { type: "string", description: "Caminho do ficheiro." },
      old_string: { type: "string", description: "Texto exato a substituir (único)." },
      new_string: { type: "string", description: "Texto novo." },
    },
    required: ["path", "old_string", "new_string"],
  },
  readOnly: false,
  async run(args, ctx) {
    try {
      const oldText = textArg(args, "old_string");
      const newText = textArg(args, "new_string");
      const p = resolveProjectPath(ctx.cwd, textArg(args, "path"));
      // An empty text occurs between every two characters: it names no place to edit.
      if (oldText === "") return failure(oldTextEmptyText);
      const text = await readProjectFile(ctx.cwd, p);
      const count = text.split(oldText).length - 1;
      if (count === 0) return failure(oldTextMissingText);
      if (count > 1) return failure(oldTextRepeatedText(count));
      const at = text.indexOf(oldText);
      const after = text.slice(0, at) + newText + text.slice(at + oldText.length);
      const rel = projectRelativePath(ctx.cwd, p);
      const allowed = await ctx.confirm({
        kind: "edit",
        summary: editSummary(rel),
        detail: `- ${cutText(oldText, editPreviewChars)}\n+ ${cutText(newText, editPreviewChars)}`,
        patch: { caminho: rel, antes: text, depois: after },
      });
      if (!allowed) return failure(cancelledByUserText);
      await writeProjectFile(ctx.cwd, p, after);
      return { output: editedText(rel) };
    } catch (error) {
      return failure(editFailedText(errorMessage(error)));
    }
  },
};

export const writeFileTool: AgentTool = {
  name: "write_file",
  description: "Escreve (ou substitui) um ficheiro inteiro. Para mudanças pontuais usa o edit_file. Pede confirmação.",
  parameters: {
    type: "object",
    properties: {
      path: { type: "string", description: "Caminho do ficheiro." },
      content: { type: "string", description: "Conteúdo completo." },
    },
    required: ["path", "content"],
  },
  readOnly: false,
  async run(args, ctx) {
    try {
      const content = textArg(args, "content");
      const p = resolveProjectPath(ctx.cwd, textArg(args, "path"));
      let before = "";
      try {
        before = await readProjectFile(ctx.cwd, p);
      } catch {
        before = "";
      }
      const rel = projectRelativePath(ctx.cwd, p);
      const allowed = await ctx.confirm({
        kind: "write",
        summary: before === "" ? createSummary(rel) : overwriteSummary(rel),
        detail: cutText(content, writePreviewChars),
        patch: { caminho: rel, antes: before, depois: content },
      });
      if (!allowed) return failure(cancelledByUserText);
      await writeProjectFile(ctx.cwd, p, content);
      return { output: writtenText(rel) };
    } catch (error) {
      return failure(writeFailedText(errorMessage(error)));
    }
  },
};

/** Undoes a change: writes `antes` back, but only while the file still holds `depois`. */
export async function revertFile(folder: string, p: string, antes: string, depois: string): Promise<void> {
  if ((await readProjectFile(folder, p)) !== depois) throw new Error(changedMeanwhileText);
  await writeProjectFile(folder, p, antes);
}
