// The icon of a tool, by its kind.
import { AppWindow, Bot, Database, FileText, FolderKanban, ListChecks, Table2, Workflow, Wrench, type LucideIcon } from 'lucide-react';
import { toolIconKind, type ToolIconKind } from './toolActivity';

const ICONS: Readonly<Record<ToolIconKind, LucideIcon>> = {
  agent: Bot,
  app: AppWindow,
  'parameter-table': Table2,
  data: Database,
  file: FileText,
  project: FolderKanban,
  task: ListChecks,
  workflow: Workflow,
  tool: Wrench,
};

export function ToolKindIcon({ toolName, className }: { toolName: string; className?: string }) {
  const Icon = ICONS[toolIconKind(toolName)];
  return <Icon aria-hidden="true" data-tool-icon={toolIconKind(toolName)} className={className} />;
}
