// The icon of each kind of surface that the picker and the "Open tab" menus list.
import { Bot, FileText, Table2, Workflow, LayoutGrid, type LucideIcon } from 'lucide-react';
import type { PickerCategory } from './surfaceInventoryView';

export const SURFACE_KIND_ICONS: Record<PickerCategory, LucideIcon> = {
  automations: Workflow,
  apps: LayoutGrid,
  'parameter-tables': Table2,
  agents: Bot,
  documents: FileText,
};
