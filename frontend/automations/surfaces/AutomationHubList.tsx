// The automations' tab of the project overview: a card per automation with its last run, node
// count and lifecycle badge, and its menu (pin or unpin, edit details).
import { Clock, MoreHorizontal, Workflow } from 'lucide-react';
import { useState } from 'react';
import { Link } from 'react-router';
import { Badge, Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, toast, useTexts } from '../../platform';
import { HUB_CARD_CLASSES, HUB_CARD_LINK_CLASSES, HUB_GRID_CLASSES, HubEmptyState, useProjects } from '../../workspace';
import type { SurfaceHubListProps } from '../../workspace/contracts';
import type { AutomationSummary } from '../automationsClient';
import { AutomationDetailsDialogOnDemand, updateAutomationDetails } from '../pinning/automationDetailsOnDemand';
import { usePinnedAutomations, type AutomationDetails } from '../pinning/pinnedAutomations';
import { automationHref, formatLastRunDate, lifecycleBadge } from './automationHubModel';

function AutomationLastRun({ automation }: { automation: AutomationSummary }) {
  const { t } = useTexts('panels');
  return (
    <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
      <Clock aria-hidden="true" className="size-3.5" />
      <span>{t('hub.automations.lastRun')}</span>
      {automation.lastRun === null ? <span title={t('hub.automations.notRun')}>-</span> : <span>{formatLastRunDate(automation.lastRun.startedAt)}</span>}
    </p>
  );
}

function AutomationNodeCount({ count }: { count: number | null }) {
  const { t } = useTexts('panels');
  const nodes = count ?? 0;
  return (
    <span role="img" aria-label={t('hub.automations.nodes', { count: nodes })} title={t('hub.automations.nodesTooltip')} className="flex items-center gap-1 text-xs text-muted-foreground">
      <Workflow aria-hidden="true" className="size-3.5" />
      {nodes}
    </span>
  );
}

function AutomationLifecycleBadge({ automation }: { automation: AutomationSummary }) {
  const { t } = useTexts('panels');
  const badge = lifecycleBadge(automation);
  switch (badge.kind) {
    case 'production':
      return (
        <Badge variant="success" data-testid="automation-lifecycle">
          {badge.version === null ? t('hub.automations.production') : t('hub.automations.productionVersion', { version: badge.version })}
        </Badge>
      );
    case 'needs-attention': {
      const label = t('hub.automations.needsAttention');
      return (
        <Badge variant="warning" role="img" aria-label={`${label}. ${badge.tooltip}`} title={badge.tooltip} data-testid="automation-lifecycle">
          {label}
        </Badge>
      );
    }
    default:
      return <Badge data-testid="automation-lifecycle">{t('hub.automations.draft')}</Badge>;
  }
}

type AutomationEditing = Pick<AutomationSummary, 'id' | 'name' | 'description'> & { projectId: string };

export function AutomationHubList({ projectId, items: automations, reload, create }: SurfaceHubListProps<AutomationSummary>) {
  const { t } = useTexts('panels');
  const projects = useProjects();
  const pinned = usePinnedAutomations(projects.projects);
  const [editing, setEditing] = useState<AutomationEditing | null>(null);

  const togglePin = (automation: AutomationSummary) => {
    if (pinned.pinning.has(automation.id)) return;
    const pinning = !pinned.ids.has(automation.id);
    pinned.setPinned({ ...automation, projectId }, pinning).then(
      () => toast.success(pinning ? t('hub.automations.pinned') : t('hub.automations.unpinned')),
      (failure: unknown) => {
        const message = failure instanceof Error && failure.message !== '' ? failure.message : t('hub.tryAgain');
        toast.error(pinning ? t('hub.automations.pinFailed') : t('hub.automations.unpinFailed'), message);
      },
    );
  };

  const save = async (automationId: string, details: AutomationDetails) => {
    if (editing?.id !== automationId) throw new Error(t('hub.automations.gone'));
    await updateAutomationDetails(projectId, automationId, details);
    await reload();
    toast.success(t('hub.automations.detailsUpdated'));
  };

  const dialog =
    editing === null ? null : (
      <AutomationDetailsDialogOnDemand automation={editing} onClose={() => setEditing(null)} onSave={save} testIdPrefix="project-hub-automation-edit" />
    );
  if (automations.length === 0) {
    return (
      <>
        <HubEmptyState title={t('hub.automations.emptyTitle')} description={t('hub.automations.emptyDescription')} createLabel={t('hub.automations.create')} create={create} />
        {dialog}
      </>
    );
  }
  return (
    <>
      <div className={HUB_GRID_CLASSES}>
        {automations.map((automation) => {
          const pinning = pinned.pinning.has(automation.id);
          return (
            <article key={automation.id} data-testid={`project-hub-automation-card-${automation.id}`} className={HUB_CARD_CLASSES}>
              <Link to={automationHref(projectId, automation.id)} aria-label={t('hub.automations.open', { name: automation.name })} className={HUB_CARD_LINK_CLASSES} />
              <div className="flex items-start justify-between gap-2">
                <h3 className="min-w-0 truncate font-medium">{automation.name}</h3>
                <DropdownMenu modal={false}>
                  <DropdownMenuTrigger asChild>
                    <Button type="button" variant="ghost" size="icon" aria-label={t('hub.actionsFor', { name: automation.name })} className="relative size-7">
                      <MoreHorizontal aria-hidden="true" />
                    </Button>
                  </DropdownMenuTrigger>
                  <DropdownMenuContent align="end">
                    <DropdownMenuItem disabled={pinning} title={pinning ? t('hub.automations.pinBusy') : undefined} onSelect={() => togglePin(automation)}>
                      {pinned.ids.has(automation.id) ? t('hub.automations.unpin') : t('hub.automations.pin')}
                    </DropdownMenuItem>
                    <DropdownMenuItem onSelect={() => setEditing({ id: automation.id, name: automation.name, description: automation.description, projectId })}>
                      {t('hub.automations.editDetails')}
                    </DropdownMenuItem>
                  </DropdownMenuContent>
                </DropdownMenu>
              </div>
              <p className="line-clamp-2 text-sm text-muted-foreground">{automation.description.trim() === '' ? t('hub.automations.noDescription') : automation.description}</p>
              <AutomationLastRun automation={automation} />
              <div className="mt-auto flex items-center justify-between gap-2 pt-1">
                <AutomationNodeCount count={automation.nodeCount} />
                <AutomationLifecycleBadge automation={automation} />
              </div>
            </article>
          );
        })}
      </div>
      {dialog}
    </>
  );
}
