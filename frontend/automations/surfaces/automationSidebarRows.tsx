// An automation's row in the sidebar's project tree: its paused mark, and its menu (pin or unpin,
// edit details), whose requests the sidebar carries out.
import { useTexts } from '../../platform/i18n';
import { RowMenu } from '../../workspace';
import { AutomationMenuContent } from '../pinning/automationPinSource';
import type { SurfaceSidebarRowProps } from '../../workspace/contracts';
import type { AutomationSummary } from '../automationsClient';

export function AutomationSidebarMark({ item }: { item: AutomationSummary }) {
  const { t } = useTexts('sidebar');
  return item.enabled ? null : <span className="ml-1 text-xs text-faint">{t('automation.paused')}</span>;
}

export function AutomationSidebarActions({ kind, item, projectId, pinned, pinning, requests }: SurfaceSidebarRowProps<AutomationSummary>) {
  const { togglePin, editDetails } = requests;
  return (
    <RowMenu name={item.name} testId={`sidebar-tree-automation-options-${item.id}`}>
      <AutomationMenuContent
        automationId={item.id}
        pinned={pinned}
        pinning={pinning}
        onTogglePin={togglePin ? () => togglePin(kind, item, projectId, !pinned) : undefined}
        onEditDetails={() => editDetails?.(kind, item, projectId)}
      />
    </RowMenu>
  );
}
