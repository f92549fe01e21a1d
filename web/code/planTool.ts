import type { AgentTool } from "./agentTypes";
import { parseTodos } from "./planItems";
import { failure } from "./toolArgs";
import { emptyPlanText, planUpdatedText } from "./toolTexts";

const marks = { completed: "[x]", in_progress: "[~]", pending: "[ ]" } as const;

export const updatePlanTool: AgentTool = {
  name: "update_plan",
  description:
    "A lista de tarefas visível de um trabalho com 3 ou mais passos (quem usa vê-a a ser riscada). Escreve a lista COMPLETA a cada atualização, com tarefas curtas no imperativo; exatamente uma in_progress de cada vez; marca completed LOGO que acabares cada uma (não em lote no fim). Não uses para pedidos triviais de um só passo.",
  parameters: {
    type: "object",
    properties: {
      todos: {
        type: "array",
        items: {
          type: "object",
          properties: {
            content: { type: "string", description: "A tarefa, curta e no imperativo." },
            status: { type: "string", enum: ["pending", "in_progress", "completed"] },
          },
          required: ["content", "status"],
        },
      },
    },
    required: ["todos"],
  },
  readOnly: true,
  run(args) {
    const items = parseTodos(args.todos);
    if (items.length === 0) return Promise.resolve(failure(emptyPlanText));
    const done = items.filter((item) => item.status === "completed").length;
    const lines = items.map((item) => `${marks[item.status]} ${item.content}`);
    return Promise.resolve({ output: [planUpdatedText(done, items.length), ...lines].join("\n") });
  },
};
