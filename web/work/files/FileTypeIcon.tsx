import { File, FileImage, FileSpreadsheet, FileText, Presentation } from "lucide-react";
import { createElement } from "react";
import { fileIconKind } from "./fileKinds";

const icons = {
  imagem: FileImage,
  folha: FileSpreadsheet,
  apresentacao: Presentation,
  documento: FileText,
  ficheiro: File,
} as const;

export type FileTypeIconProps = { mime: string; size?: number; className?: string };

export function FileTypeIcon({ mime, size = 18, className }: FileTypeIconProps) {
  return createElement(icons[fileIconKind(mime)], { size, className, "aria-hidden": true });
}
