// The "Open tab" submenus of a workspace: one per kind that offers its inventory there (the
// project's automations, Apps, parameter tables, …). Each submenu says while its list loads, when
// it failed (with a retry that keeps the menu open) and when it is empty; open items carry a check
// mark.
import { Check } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { DropdownMenuItem, DropdownMenuSub, DropdownMenuSubContent, DropdownMenuSubTrigger, Skeleton } from '../../platform/ui';
import type { AnySurfaceKind, SurfaceInventoryEntry, SurfaceKindRegistry } from './surfaceKinds';
import { menuKinds } from './surfaceInventoryView';
import type { InventoryStatus, SurfaceInventories } from './useSurfaceInventories';

export interface ResourceSelectorMenusProps {
  kinds: SurfaceKindRegistry;
  inventories: SurfaceInventories;
  /** The open identifiers of a kind. */
  openIds: (kind: string) => readonly string[];
  onOpen: (definition: AnySurfaceKind, entry: SurfaceInventoryEntry) => void;
}

type RowRole = 'loading' | 'error' | 'retry' | 'empty' | 'option';

/** The element ids of a submenu's rows: "resource-menu-<kind>-<role>". */
const rowId = (kind: string, role: RowRole) => `resource-menu-${kind}-${role}`;

interface MenuOption {
  id: string;
  name: string;
  open: boolean;
  select: () => void;
}

interface SubmenuProps {
  definition: AnySurfaceKind;
  title: string;
  status: InventoryStatus;
  /** The options to list; null lists none. */
  options: MenuOption[] | null;
  loading: ReactNode;
  errorText: string;
  retryLabel: string;
  emptyText: string;
  onRetry: () => void;
}

function ResourceSubmenu({ definition, title, status, options, loading, errorText, retryLabel, emptyText, onRetry }: SubmenuProps) {
  const { t } = useTexts('projects');
  const { kind, icon: Icon } = definition;
  const listed = options ?? [];
  return (
    <DropdownMenuSub>
      <DropdownMenuSubTrigger data-testid={`resource-menu-${kind}`}>
        <Icon aria-hidden="true" />
        {title}
      </DropdownMenuSubTrigger>
      <DropdownMenuSubContent className="max-h-80 w-64 overflow-y-auto">
        {status === 'loading' && listed.length === 0 && (
          <DropdownMenuItem disabled data-testid={rowId(kind, 'loading')}>
            {loading}
          </DropdownMenuItem>
        )}
        {status === 'error' && (
          <>
            <DropdownMenuItem disabled data-testid={rowId(kind, 'error')} className="whitespace-normal">
              {errorText}
            </DropdownMenuItem>
            <DropdownMenuItem
              data-testid={rowId(kind, 'retry')}
              aria-label={retryLabel}
              onSelect={(event) => {
                // The menu stays open, so the reload shows where it was asked for.
                event.preventDefault();
                onRetry();
              }}
            >
              {t('surfaces.menus.retry')}
            </DropdownMenuItem>
          </>
        )}
        {listed.map((option) => (
          <DropdownMenuItem
            key={option.id}
            data-testid={`${rowId(kind, 'option')}-${option.id}`}
            data-item-id={option.id}
            aria-label={option.open ? t('surfaces.menus.open', { name: option.name }) : option.name}
            onSelect={option.select}
          >
            <Icon aria-hidden="true" />
            <span className="min-w-0 flex-1 truncate">{option.name}</span>
            {option.open && <Check aria-hidden="true" className="ml-auto" />}
          </DropdownMenuItem>
        ))}
        {status === 'ready' && listed.length === 0 && (
          <DropdownMenuItem disabled data-testid={rowId(kind, 'empty')}>
            {emptyText}
          </DropdownMenuItem>
        )}
      </DropdownMenuSubContent>
    </DropdownMenuSub>
  );
}

export function ResourceSelectorMenus({ kinds, inventories, openIds, onOpen }: ResourceSelectorMenusProps) {
  const { t } = useTexts('projects');
  return (
    <>
      {menuKinds(kinds).map((definition) => {
        const { menu } = definition;
        const inventory = inventories.byKind.get(definition.kind);
        if (menu === undefined || inventory === undefined) return null;
        const open = openIds(definition.kind);
        // A list shows once ready; one that keeps what loaded shows whenever it has items.
        const isListed = menu.listsPartial === true ? inventory.items !== null : inventory.status === 'ready' && inventory.items !== null;
        const options = isListed
          ? inventory.entries.map((entry) => ({ id: entry.itemId, name: entry.name, open: open.includes(entry.id), select: () => onOpen(definition, entry) }))
          : null;
        const loading = menu.loadingSkeleton ? (
          <span className="flex w-full flex-col gap-1.5" role="status">
            <span className="sr-only">{menu.loading(t)}</span>
            <Skeleton className="h-3 w-3/4" />
            <Skeleton className="h-3 w-1/2" />
          </span>
        ) : (
          menu.loading(t)
        );
        return (
          <ResourceSubmenu
            key={definition.kind}
            definition={definition}
            title={menu.title(t)}
            status={inventory.status}
            options={options}
            loading={loading}
            errorText={inventory.message ?? menu.failed(t)}
            retryLabel={menu.retryLabel(t)}
            emptyText={menu.empty(t)}
            onRetry={() => inventories.retry([definition.kind])}
          />
        );
      })}
    </>
  );
}
