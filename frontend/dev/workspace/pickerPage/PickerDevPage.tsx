// The development page's view: a contextual panel whose tabs are the surfaces opened from the
// picker or the "Open tab" menu, reorderable by drag. Each reorder is recorded in
// `window.reportedTabOrders`, so a browser test can read what the strip reported. The panel of a
// tab only names its surface; the page is about choosing and arranging surfaces.
import { Check, FolderOpen, Plus } from 'lucide-react';
import { useState } from 'react';
import {
  CHROME_CONTROL_SIZE_CLASS,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  SurfaceTab,
  SurfaceTabStrip,
  chromeIconButtonClassName,
  toAppDeclarationRef,
  useTabReorderDrag,
} from '../../../platform';
import { AGENTS_UI_ENABLED } from '../../../workspace/surfaces/agentsUi';
import { ContextualSurfacePicker } from '../../../workspace/surfaces/ContextualSurfacePicker';
import { ResourceSelectorMenus } from '../../../workspace/surfaces/ResourceSelectorMenus';
import { SURFACE_KIND_ICONS } from '../../../workspace/surfaces/surfaceKindIcons';
import type { PickerCategory } from '../../../workspace/surfaces/surfaceInventoryView';
import { useProjectAutomations } from '../../../workspace/surfaces/useProjectAutomations';
import { useProjectSurfaceInventory } from '../../../workspace/surfaces/useProjectSurfaceInventory';

declare global {
  interface Window {
    reportedTabOrders: string[][];
  }
}
window.reportedTabOrders = [];

interface OpenSurface {
  key: string;
  kind: PickerCategory;
  id: string;
  label: string;
}

/** Three surfaces open from the start, so the strip can be rearranged at once. */
const FIRST_SURFACES: OpenSurface[] = [
  { key: 'documents', kind: 'documents', id: 'documents', label: 'Documents' },
  { key: 'notes', kind: 'documents', id: 'notes', label: 'Closing notes' },
  { key: 'checklist', kind: 'parameter-tables', id: 'checklist', label: 'Close checklist' },
];

export function PickerDevPage({ projectId }: { projectId: string }) {
  const automations = useProjectAutomations(projectId);
  const inventory = useProjectSurfaceInventory(projectId);
  const [surfaces, setSurfaces] = useState(FIRST_SURFACES);
  const [activeKey, setActiveKey] = useState<string | null>(null);
  const keys = surfaces.map((surface) => surface.key);
  const { getTabDragProps } = useTabReorderDrag(keys, (order) => {
    window.reportedTabOrders.push(order);
    setSurfaces((current) => order.map((key) => current.find((surface) => surface.key === key)).filter((surface) => surface !== undefined));
  });

  const open = (kind: PickerCategory, id: string, label: string) => {
    const key = `${kind}:${id}`;
    setSurfaces((current) => (current.some((surface) => surface.key === key) ? current : [...current, { key, kind, id, label }]));
    setActiveKey(key);
  };
  const close = (key: string) => {
    const index = keys.indexOf(key);
    const rest = surfaces.filter((surface) => surface.key !== key);
    setSurfaces(rest);
    if (key === activeKey) setActiveKey(rest[Math.min(index, rest.length - 1)]?.key ?? null);
  };
  const openIds = (kind: PickerCategory) => surfaces.filter((surface) => surface.kind === kind).map((surface) => surface.id);
  const active = surfaces.find((surface) => surface.key === activeKey) ?? null;
  const documentsOpen = surfaces.some((surface) => surface.key === 'documents');

  const openTabMenu = (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label="Open tab" title="Open tab" className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
        <Plus aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" data-testid="contextual-panel-add-menu" className="w-56">
        <ResourceSelectorMenus
          automationInventory={automations.inventory}
          appInventory={inventory.apps}
          agentInventory={inventory.agents}
          parameterTableInventory={inventory.parameterTables}
          openAutomationIds={openIds('automations')}
          openAppIds={openIds('apps').map(toAppDeclarationRef)}
          openAgentIds={openIds('agents')}
          openParameterTableIds={openIds('parameter-tables')}
          onOpenAutomation={(id) => open('automations', id, automations.inventory.automations?.find((automation) => automation.id === id)?.name ?? 'Automation')}
          onOpenApp={(app) => open('apps', app.appId, app.name)}
          onOpenAgent={(agent) => open('agents', agent.id, agent.name)}
          onOpenParameterTable={(table) => open('parameter-tables', table.id, table.name)}
          onRetryAutomations={automations.retry}
          onRetryProjectResources={inventory.retry}
          showAgents={AGENTS_UI_ENABLED}
        />
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => open('documents', 'documents', 'Documents')}>
          <FolderOpen aria-hidden="true" />
          <span className="flex-1">Documents</span>
          {documentsOpen && <Check aria-hidden="true" />}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );

  return (
    <main className="flex h-screen min-h-0 flex-col bg-background text-foreground">
      <SurfaceTabStrip label="Project surfaces" afterTabs={openTabMenu}>
        {surfaces.map((surface) => {
          const Icon = SURFACE_KIND_ICONS[surface.kind];
          return (
            <SurfaceTab
              key={surface.key}
              id={`contextual-tab-${surface.key}`}
              label={surface.label}
              icon={<Icon aria-hidden="true" />}
              selected={surface.key === activeKey}
              ariaControls={`contextual-panel-${surface.key}`}
              closeLabel={`Close ${surface.label}`}
              onSelect={() => setActiveKey(surface.key)}
              onClose={() => close(surface.key)}
              drag={getTabDragProps(surface.key)}
            />
          );
        })}
      </SurfaceTabStrip>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {active ? (
          <section
            id={`contextual-panel-${active.key}`}
            role="tabpanel"
            aria-labelledby={`contextual-tab-${active.key}`}
            data-testid="contextual-active-surface"
            className="flex h-full flex-col items-center justify-center gap-2 p-6 text-center"
          >
            <h2 className="text-lg font-semibold">{active.label}</h2>
            <p className="text-sm text-muted-foreground">This surface opens here in the workspace.</p>
          </section>
        ) : (
          <ContextualSurfacePicker
            automationInventory={automations.inventory}
            appInventory={inventory.apps}
            agentInventory={inventory.agents}
            documentInventory={inventory.documents}
            parameterTableInventory={inventory.parameterTables}
            onOpenAutomation={(automation) => open('automations', automation.id, automation.name)}
            onOpenApp={(app) => open('apps', app.appId, app.name)}
            onOpenAgent={(agent) => open('agents', agent.id, agent.name)}
            onOpenDocument={(document) => open('documents', document.id, document.name)}
            onOpenParameterTable={(table) => open('parameter-tables', table.id, table.name)}
            onRetryAutomations={automations.retry}
            onRetryProjectResources={inventory.retry}
            showAgents={AGENTS_UI_ENABLED}
          />
        )}
      </div>
    </main>
  );
}
