// The long conversation of the thread benchmarks: replies cut from one corpus, and a reply to stream after them.

import { markdownAnswer } from "./corpus.mjs";

/**
 * The conversation and the reply, cut from one corpus so that no formula or code block repeats between them: the
 * replies of the thread take one section each (every tenth takes three), the streamed reply the sections after.
 */
export function longConversation(messageCount, replyKib) {
  const sections = markdownAnswer((messageCount * 1.5 + replyKib * 1.2) * 1024).split(/\n(?=## Parte )/);
  const messages = [];
  let next = 0;
  const at = new Date("2026-03-02T09:00:00Z").getTime();
  for (let i = 0; i < messageCount; i++) {
    const user = i % 2 === 0;
    const turn = Math.floor(i / 2);
    const text = user
      ? `Pergunta ${turn + 1}: podes analisar o caso seguinte e mostrar as contas, com o código em Python e em TypeScript?`
      : sections.slice(next, (next += turn % 10 === 9 ? 3 : 1)).join("\n");
    messages.push({
      id: `m${i + 1}`,
      conversationId: "c1",
      parentId: i === 0 ? null : `m${i}`,
      role: user ? "user" : "assistant",
      content: [{ type: "text", text }],
      text,
      model: user ? null : "vorn/orvan-2",
      status: "complete",
      inputTokens: user ? 0 : 1200,
      outputTokens: user ? 0 : Math.ceil(text.length / 4),
      costUsd: 0,
      error: null,
      generationMs: user ? null : 4200,
      createdAt: new Date(at + i * 60_000).toISOString(),
    });
  }
  const reply = [];
  let bytes = 0;
  while (bytes < replyKib * 1024 && next < sections.length) {
    reply.push(sections[next]);
    bytes += Buffer.byteLength(sections[next++]) + 1;
  }
  return { messages, reply: reply.join("\n") };
}
