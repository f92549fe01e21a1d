import { Clock, FileText, FormInput, Images, Presentation, Search } from "lucide-react";
import type { ReactNode } from "react";
import { taskTemplates, type TaskTemplateId } from "../texts";
import { pickerTexts } from "./pickerTexts";
import { useWorkHandoff } from "./workHandoffStore";

const templateIcons: Record<TaskTemplateId, ReactNode> = {
  pesquisar: <Search size={14} aria-hidden="true" />,
  formulario: <FormInput size={14} aria-hidden="true" />,
  apresentacao: <Presentation size={14} aria-hidden="true" />,
  monitorizar: <Clock size={14} aria-hidden="true" />,
  relatorio: <FileText size={14} aria-hidden="true" />,
  imagens: <Images size={14} aria-hidden="true" />,
};

export type TaskTemplateChipsProps = {
  /** Takes the template's request; without it the request goes into the composer. */
  onEscolher?: (pedido: string) => void;
};

/** Requests to start a task from, offered on the work mode's welcome view. */
export function TaskTemplateChips({ onEscolher }: TaskTemplateChipsProps) {
  const porNoComposer = useWorkHandoff((state) => state.porNoComposer);
  const choose = onEscolher ?? porNoComposer;
  return (
    <div className="vn-chips vn-work-modelos" role="group" aria-label={pickerTexts.templates}>
      {taskTemplates.map((template) => (
        <button
          key={template.id}
          type="button"
          className="vn-chip"
          title={template.pedido}
          onClick={() => choose(template.pedido)}
        >
          {templateIcons[template.id]}
          {template.titulo}
        </button>
      ))}
    </div>
  );
}
