import { memo, useMemo, useState, type ReactNode } from "react";
import { useOptionalPlatform } from "../../foundation";
import { BlockSplitter } from "./blocks";
import { codeCopyHandler } from "./codeCopy";
import { blockView, MarkdownBlock } from "./MarkdownBlock";
import { splitReasoning } from "./reasoningSection";

export const missingAnswerText =
  "A resposta não chegou a ser escrita — o modelo ficou pelo raciocínio. Tenta enviar outra vez.";

export type MarkdownViewProps = { text: string; streaming?: boolean };

/** The one renderer of model text. Nothing in the text is ever inserted as HTML. */
export const MarkdownView = memo(function MarkdownView({ text, streaming = false }: MarkdownViewProps) {
  const { reasoning, closed, answer } = useMemo(() => splitReasoning(text), [text]);
  // A streamed reply grows by a delta at a time: the blocks before its last blank line are kept, not split again,
  // and each block is a memoised component that renders again only when it changed. A text shown whole from the
  // start renders its blocks as plain elements, without a fiber of their own around each.
  const [view] = useState(() => ({ splitter: new BlockSplitter(), grows: streaming }));
  const { splitter, grows } = view;
  const blocks = useMemo(() => splitter.split(answer, streaming), [splitter, answer, streaming]);
  const onCopy = codeCopyHandler(useOptionalPlatform());
  const thinking = !closed && streaming;
  // One flat list: the blocks as an array inside a fragment would be a fragment fiber of their own.
  const shown: ReactNode[] = grows
    ? blocks.map((block, index) => <MarkdownBlock key={index} {...block} onCopy={onCopy} />)
    : blocks.map((block, index) => blockView({ ...block, onCopy }, index));
  if (reasoning !== null) {
    shown.unshift(
      <details key="raciocinio" className="vn-think" open={thinking}>
        <summary className="vn-think-summary">{thinking ? "A raciocinar…" : "Raciocínio"}</summary>
        <div className="vn-think-body">{reasoning}</div>
      </details>,
    );
    if (!closed && !streaming) {
      shown.push(
        <p key="sem-resposta" className="vn-sem-resposta">
          {missingAnswerText}
        </p>,
      );
    }
  }
  return shown;
});
