// The development page's view: a contextual panel whose tabs are the surfaces opened from the
// picker or the "Open tab" menu, reorderable by drag. Each reorder is recorded in
// `window.reportedTabOrders`, so a browser test can read what the strip reported. The panel of a
// tab only names its surface; the page is about choosing and arranging surfaces.
import { Check, Plus } from 'lucide-react';
import { useState } from 'react';
import { SURFACE_KINDS } from '../../../app/surfaceKinds';
import { useTexts } from '../../../platform/i18n';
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
  useTabReorderDrag,
} from '../../../platform/ui';
import { ContextualSurfacePicker } from '../../../workspace/surfaces/ContextualSurfacePicker';
import { ResourceSelectorMenus } from '../../../workspace/surfaces/ResourceSelectorMenus';
import { surfaceKindRegistry, type AnySurfaceKind } from '../../../workspace/surfaces/surfaceKinds';
import { useSurfaceInventories } from '../../../workspace/surfaces/useSurfaceInventories';

declare global {
  interface Window {
    reportedTabOrders: string[][];
  }
}
window.reportedTabOrders = [];

const KINDS = surfaceKindRegistry(SURFACE_KINDS);

interface OpenSurface {
  key: string;
  kind: string;
  id: string;
  label: string;
}

/** Three surfaces open from the start, so the strip can be rearranged at once. */
const FIRST_SURFACES: OpenSurface[] = [
  { key: 'documents', kind: 'documents', id: '', label: 'Documents' },
  { key: 'notes', kind: 'document', id: 'notes', label: 'Closing notes' },
  { key: 'checklist', kind: 'parameter-table', id: 'checklist', label: 'Close checklist' },
];

export function PickerDevPage({ projectId }: { projectId: string }) {
  const { t } = useTexts('projects');
  const inventories = useSurfaceInventories(projectId, KINDS);
  const [surfaces, setSurfaces] = useState(FIRST_SURFACES);
  const [activeKey, setActiveKey] = useState<string | null>(null);
  const keys = surfaces.map((surface) => surface.key);
  const { getTabDragProps } = useTabReorderDrag(keys, (order) => {
    window.reportedTabOrders.push(order);
    setSurfaces((current) => order.map((key) => current.find((surface) => surface.key === key)).filter((surface) => surface !== undefined));
  });

  const open = (definition: AnySurfaceKind, id: string, label: string) => {
    const key = definition.ref(id);
    setSurfaces((current) => (current.some((surface) => surface.key === key) ? current : [...current, { key, kind: definition.kind, id, label }]));
    setActiveKey(key);
  };
  const close = (key: string) => {
    const index = keys.indexOf(key);
    const rest = surfaces.filter((surface) => surface.key !== key);
    setSurfaces(rest);
    if (key === activeKey) setActiveKey(rest[Math.min(index, rest.length - 1)]?.key ?? null);
  };
  const openIds = (kind: string) => surfaces.filter((surface) => surface.kind === kind).map((surface) => surface.id);
  const active = surfaces.find((surface) => surface.key === activeKey) ?? null;
  const single = KINDS.list.filter((definition) => definition.menuItem !== undefined && definition.chatOnly !== true);

  const openTabMenu = (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label="Open tab" title="Open tab" className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
        <Plus aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" data-testid="contextual-panel-add-menu" className="w-56">
        <ResourceSelectorMenus kinds={KINDS} inventories={inventories} openIds={openIds} onOpen={(definition, entry) => open(definition, entry.id, entry.name)} />
        <DropdownMenuSeparator />
        {single.map((definition) => {
          const Icon = definition.icon;
          const label = definition.menuItem?.(t) ?? definition.kind;
          return (
            <DropdownMenuItem key={definition.kind} onSelect={() => open(definition, '', label)}>
              <Icon aria-hidden="true" />
              <span className="flex-1">{label}</span>
              {openIds(definition.kind).length > 0 && <Check aria-hidden="true" />}
            </DropdownMenuItem>
          );
        })}
      </DropdownMenuContent>
    </DropdownMenu>
  );

  return (
    <main className="flex h-screen min-h-0 flex-col bg-background text-foreground">
      <SurfaceTabStrip label="Project surfaces" afterTabs={openTabMenu}>
        {surfaces.map((surface) => {
          const Icon = KINDS.get(surface.kind)?.icon ?? Plus;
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
          <ContextualSurfacePicker kinds={KINDS} inventories={inventories} onOpen={({ definition, entry }) => open(definition, entry.id, entry.name)} />
        )}
      </div>
    </main>
  );
}
