// The "Open tab" submenus of a workspace: the project's automations, Apps, parameter tables and
// (when shown) agents. Each submenu says while its list loads, when it failed (with a retry that
// keeps the menu open) and when it is empty; open items carry a check mark.
import { Check } from 'lucide-react';
import type { ReactNode } from 'react';
import { DropdownMenuItem, DropdownMenuSub, DropdownMenuSubContent, DropdownMenuSubTrigger, Skeleton, toAppDeclarationRef, useTexts } from '../../platform';
import type { AgentSummary } from '../../agents';
import type { AppSummary, ParameterTableListItem } from '../../apps';
import { SURFACE_KIND_ICONS } from './surfaceKindIcons';
import { openableApps, type PickerCategory } from './surfaceInventoryView';
import type { AutomationInventory, InventoryStatus } from './useProjectAutomations';
import type { Inventory } from './useProjectSurfaceInventory';

export interface ResourceSelectorMenusProps {
  automationInventory: AutomationInventory;
  appInventory: Inventory<AppSummary>;
  agentInventory: Inventory<AgentSummary>;
  parameterTableInventory: Inventory<ParameterTableListItem>;
  openAutomationIds?: readonly string[];
  /** Declaration references ("aa:<id>") of the open Apps. */
  openAppIds?: readonly string[];
  openAgentIds?: readonly string[];
  openParameterTableIds?: readonly string[];
  onOpenAutomation: (automationId: string) => void;
  onOpenApp: (app: AppSummary & { appId: string }) => void;
  onOpenAgent: (agent: AgentSummary) => void;
  onOpenParameterTable: (table: ParameterTableListItem) => void;
  onRetryAutomations: () => void;
  onRetryProjectResources: () => void;
  showAgents?: boolean;
}

/** The element ids' kind of each submenu. */
const ROW_KINDS = {
  automations: 'automation',
  apps: 'app',
  'parameter-tables': 'parameter-table',
  agents: 'agent',
} as const satisfies Partial<Record<PickerCategory, string>>;

type MenuCategory = keyof typeof ROW_KINDS;

const rowId = (category: MenuCategory, role: 'loading' | 'error' | 'retry' | 'empty' | 'option') => `resource-menu-${ROW_KINDS[category]}-${role}`;

interface MenuOption {
  id: string;
  name: string;
  open: boolean;
  select: () => void;
}

interface SubmenuProps {
  category: MenuCategory;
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

function ResourceSubmenu({ category, title, status, options, loading, errorText, retryLabel, emptyText, onRetry }: SubmenuProps) {
  const { t } = useTexts('projects');
  const Icon = SURFACE_KIND_ICONS[category];
  const listed = options ?? [];
  return (
    <DropdownMenuSub>
      <DropdownMenuSubTrigger data-testid={`resource-menu-${ROW_KINDS[category]}`}>
        <Icon aria-hidden="true" />
        {title}
      </DropdownMenuSubTrigger>
      <DropdownMenuSubContent className="max-h-80 w-64 overflow-y-auto">
        {status === 'loading' && listed.length === 0 && (
          <DropdownMenuItem disabled data-testid={rowId(category, 'loading')}>
            {loading}
          </DropdownMenuItem>
        )}
        {status === 'error' && (
          <>
            <DropdownMenuItem disabled data-testid={rowId(category, 'error')} className="whitespace-normal">
              {errorText}
            </DropdownMenuItem>
            <DropdownMenuItem
              data-testid={rowId(category, 'retry')}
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
            data-testid={`${rowId(category, 'option')}-${option.id}`}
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
          <DropdownMenuItem disabled data-testid={rowId(category, 'empty')}>
            {emptyText}
          </DropdownMenuItem>
        )}
      </DropdownMenuSubContent>
    </DropdownMenuSub>
  );
}

export function ResourceSelectorMenus({
  automationInventory,
  appInventory,
  agentInventory,
  parameterTableInventory,
  openAutomationIds = [],
  openAppIds = [],
  openAgentIds = [],
  openParameterTableIds = [],
  onOpenAutomation,
  onOpenApp,
  onOpenAgent,
  onOpenParameterTable,
  onRetryAutomations,
  onRetryProjectResources,
  showAgents = true,
}: ResourceSelectorMenusProps) {
  const { t } = useTexts('projects');
  const whenReady = <Item,>(status: InventoryStatus, items: Item[] | null, toOption: (item: Item) => MenuOption) =>
    status === 'ready' && items ? items.map(toOption) : null;

  const automations = whenReady(automationInventory.status, automationInventory.automations, (automation) => ({
    id: automation.id,
    name: automation.name,
    open: openAutomationIds.includes(automation.id),
    select: () => onOpenAutomation(automation.id),
  }));
  const apps = whenReady(appInventory.status, appInventory.items && openableApps(appInventory.items), (app) => ({
    id: app.id,
    name: app.name,
    open: openAppIds.includes(toAppDeclarationRef(app.appId)),
    select: () => onOpenApp(app),
  }));
  const agents = whenReady(agentInventory.status, agentInventory.items, (agent) => ({
    id: agent.id,
    name: agent.name,
    open: openAgentIds.includes(agent.id),
    select: () => onOpenAgent(agent),
  }));
  // Parameter tables are listed whenever there are some: also what loaded of a partial failure.
  const tables =
    parameterTableInventory.items?.map((table) => ({
      id: table.id,
      name: table.name,
      open: openParameterTableIds.includes(table.id),
      select: () => onOpenParameterTable(table),
    })) ?? null;

  return (
    <>
      <ResourceSubmenu
        category="automations"
        title={t('surfaces.menus.automations')}
        status={automationInventory.status}
        options={automations}
        loading={
          <span className="flex w-full flex-col gap-1.5" role="status">
            <span className="sr-only">{t('surfaces.menus.loadingAutomations')}</span>
            <Skeleton className="h-3 w-3/4" />
            <Skeleton className="h-3 w-1/2" />
          </span>
        }
        errorText={t('surfaces.menus.automationsFailed')}
        retryLabel={t('surfaces.menus.retryAutomations')}
        emptyText={t('surfaces.menus.noAutomations')}
        onRetry={onRetryAutomations}
      />
      <ResourceSubmenu
        category="apps"
        title={t('surfaces.menus.apps')}
        status={appInventory.status}
        options={apps}
        loading={t('surfaces.menus.loadingApps')}
        errorText={t('surfaces.menus.appsFailed')}
        retryLabel={t('surfaces.menus.retryAppsAndAgents')}
        emptyText={t('surfaces.menus.noApps')}
        onRetry={onRetryProjectResources}
      />
      <ResourceSubmenu
        category="parameter-tables"
        title={t('surfaces.menus.parameterTables')}
        status={parameterTableInventory.status}
        options={tables}
        loading={t('surfaces.menus.loadingParameterTables')}
        errorText={parameterTableInventory.message ?? t('surfaces.menus.parameterTablesFailed')}
        retryLabel={t('surfaces.menus.retryParameterTables')}
        emptyText={t('surfaces.menus.noParameterTables')}
        onRetry={onRetryProjectResources}
      />
      {showAgents && (
        <ResourceSubmenu
          category="agents"
          title={t('surfaces.menus.agents')}
          status={agentInventory.status}
          options={agents}
          loading={t('surfaces.menus.loadingAgents')}
          errorText={t('surfaces.menus.agentsFailed')}
          retryLabel={t('surfaces.menus.retryAppsAndAgents')}
          emptyText={t('surfaces.menus.noAgents')}
          onRetry={onRetryProjectResources}
        />
      )}
    </>
  );
}
