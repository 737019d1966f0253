// The "Open tab" menu of a contextual panel: the kinds' submenus of the project's inventories, then
// the kinds named alone (the documents hub), each checked while open.
import { Check, Plus } from 'lucide-react';
import { useTexts } from '../../platform/i18n';
import {
  CHROME_CONTROL_SIZE_CLASS,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  chromeIconButtonClassName,
} from '../../platform/ui';
import { useProjectWorkspaceTexts } from './projectWorkspaceTexts';
import { ResourceSelectorMenus } from './ResourceSelectorMenus';
import type { AnySurfaceKind, SurfaceInventoryEntry, SurfaceKindRegistry } from './surfaceKinds';
import type { SurfaceRef } from './surfaceRefs';
import type { SurfaceInventories } from './useSurfaceInventories';

export interface OpenTabMenuProps {
  kinds: SurfaceKindRegistry;
  inventories: SurfaceInventories;
  /** The open identifiers of a kind. */
  openIds: (kind: string) => readonly string[];
  /** Whether a kind named alone is offered here (chat-only kinds only beside a chat). */
  offersSingle: (definition: AnySurfaceKind) => boolean;
  open: (surface: SurfaceRef, label?: string) => void;
}

export function OpenTabMenu({ kinds, inventories, openIds, offersSingle, open }: OpenTabMenuProps) {
  const texts = useProjectWorkspaceTexts();
  const { t } = useTexts('projects');
  const single = kinds.list.filter((definition) => definition.menuItem !== undefined && offersSingle(definition));
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label={texts.openTab} title={texts.openTab} className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
        <Plus aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" data-testid="contextual-panel-add-menu" className="w-56">
        <ResourceSelectorMenus
          kinds={kinds}
          inventories={inventories}
          openIds={openIds}
          onOpen={(definition: AnySurfaceKind, entry: SurfaceInventoryEntry) => open(definition.ref(entry.id), entry.label)}
        />
        <DropdownMenuSeparator />
        {single.map((definition) => {
          const Icon = definition.icon;
          return (
            <DropdownMenuItem key={definition.kind} onSelect={() => open(definition.ref(''))}>
              <Icon aria-hidden="true" />
              <span className="flex-1">{definition.menuItem?.(t)}</span>
              {openIds(definition.kind).length > 0 && <Check aria-hidden="true" />}
            </DropdownMenuItem>
          );
        })}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
