import {
  BookOpen,
  Code,
  Dumbbell,
  FilePlus,
  Lightbulb,
  Mail,
  Newspaper,
  ListOrdered,
  SpellCheck,
  Utensils,
} from "lucide-react";
import type { ReactNode } from "react";
import { BrandSymbol } from "../../foundation";
import type { ChatMode } from "./chatChoices";
import type { WelcomeChip } from "./welcome";

/** The help desk's address; the link opens the user's mail program. */
export const supportEmail = "suporte@kelvadore.ai";

const chipIcons: Record<string, ReactNode> = {
  "Escrever um email": <Mail size={14} aria-hidden="true" />,
  "Explicar código": <Code size={14} aria-hidden="true" />,
  "Ter uma ideia": <Lightbulb size={14} aria-hidden="true" />,
  "Aprender algo": <BookOpen size={14} aria-hidden="true" />,
  "Notícias de hoje": <Newspaper size={14} aria-hidden="true" />,
  "Plano de treino": <Dumbbell size={14} aria-hidden="true" />,
  "Receita rápida": <Utensils size={14} aria-hidden="true" />,
  "Resumir um tema": <ListOrdered size={14} aria-hidden="true" />,
  "Rever um texto": <SpellCheck size={14} aria-hidden="true" />,
  "Criar um documento": <FilePlus size={14} aria-hidden="true" />,
};

const subtitles: Record<ChatMode, string> = {
  chat: "O que vamos criar hoje?",
  work: "Pede aqui. Acompanha e aprova na conversa.",
  help: "Pergunta à Vorn sobre a app ou fala com a nossa equipa.",
};

export type WelcomeViewProps = {
  mode: ChatMode;
  greeting: string;
  chips: readonly WelcomeChip[];
  composer: ReactNode;
  onChip: (prompt: string) => void;
  /** Shown under the composer in work mode. */
  workExtras?: ReactNode;
};

/** The empty conversation: the brand, a greeting, the composer and, in chat mode, prompts to start from. */
export function WelcomeView({ mode, greeting, chips, composer, onChip, workExtras }: WelcomeViewProps) {
  return (
    <div className="vn-welcome">
      <div className="vn-welcome-inner">
        <BrandSymbol size={56} className="vn-empty-mark" />
        <h1 className="vn-welcome-title">{mode === "help" ? "Como podemos ajudar?" : greeting}</h1>
        <p className="vn-welcome-subtitle">{subtitles[mode]}</p>
        {mode === "help" ? (
          <a className="vn-help-contact" href={`mailto:${supportEmail}`}>
            Contactar a equipa por email ↗
          </a>
        ) : null}
        <div className="vn-welcome-composer">{composer}</div>
        {mode === "chat" ? (
          <div className="vn-chips">
            {chips.map((chip) => (
              <button key={chip.title} type="button" className="vn-chip" onClick={() => onChip(chip.prompt)}>
                {chipIcons[chip.title]}
                {chip.title}
              </button>
            ))}
          </div>
        ) : null}
        {mode === "work" ? workExtras : null}
      </div>
    </div>
  );
}
