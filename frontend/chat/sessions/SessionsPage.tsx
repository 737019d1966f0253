// The sessions page ("/sessions"): every chat of the member, found by search and project, each
// with its menu (pin, rename, change or leave its project, delete), and a selection mode that
// deletes many at once.
import { MessageSquare, Plus, X } from 'lucide-react';
import { useState } from 'react';
import { Link } from 'react-router';
import { useTexts } from '../../platform/i18n';
import { ROUTE_PATHS } from '../../platform/routing';
import { Alert, AlertDescription, Button, EmptyStateIcon, ExpandableSearchField, Skeleton } from '../../platform/ui';
import { BulkDeleteSessionsDialog } from './BulkDeleteSessionsDialog';
import { useChatSlots } from './chatSlots';
import { DeleteSessionDialog } from './DeleteSessionDialog';
import { RenameSessionDialog } from './RenameSessionDialog';
import { SessionsList } from './SessionsList';
import { useSessionsPage } from './useSessionsPage';

export const SKELETON_ROWS = 7;
const SEARCH_MAX_LENGTH = 200;

export function SessionsPage() {
  const { t } = useTexts('sessions');
  const projectFilters = useChatSlots('sessions-filter');
  const page = useSessionsPage();
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  const { state, actions, shown, visible, body, projectChoices, pins } = page;
  const visibleIds = visible.map((session) => session.id);
  const allSelected = visibleIds.length > 0 && visibleIds.every((id) => state.selected.has(id));
  const selectHint = shown === null ? t('hints.stillLoading') : shown.length === 0 ? t('hints.nothingToSelect') : undefined;

  return (
    <div ref={setScroller} data-slot="sessions-page" className="flex min-h-0 flex-1 flex-col overflow-y-auto bg-background text-foreground">
      <div className="mx-auto flex w-full max-w-4xl flex-col gap-6 px-6 py-10">
        <header className="flex flex-wrap items-center justify-between gap-4">
          <div className="min-w-0">
            <h1 className="text-2xl font-semibold tracking-tight">{t('title')}</h1>
            <p className="text-sm text-muted-foreground">{t('subtitle')}</p>
          </div>
          {state.selecting ? (
            <div className="flex items-center gap-2">
              <Button
                variant="outline"
                size="sm"
                disabled={visibleIds.length === 0 || state.bulkDeleting}
                title={state.bulkDeleting ? t('hints.waitForDeletion') : visibleIds.length === 0 ? t('hints.nothingToSelect') : undefined}
                onClick={() => actions.toggleAll(visibleIds)}
                data-testid="sessions-select-all"
              >
                {allSelected ? t('deselectAll') : t('selectAll')}
              </Button>
              <Button
                variant="destructive"
                size="sm"
                disabled={state.selected.size === 0 || state.bulkDeleting}
                title={state.bulkDeleting ? t('hints.waitForDeletion') : state.selected.size === 0 ? t('hints.selectToDelete') : undefined}
                onClick={() => actions.openBulk(true)}
                data-testid="sessions-delete-selected"
              >
                {state.bulkDeleting ? t('deleting') : t('delete')}
              </Button>
              <Button
                variant="ghost"
                size="sm"
                aria-label={t('exitSelectionLabel')}
                disabled={state.bulkDeleting}
                title={state.bulkDeleting ? t('hints.waitForDeletion') : undefined}
                onClick={actions.leaveSelection}
                data-testid="sessions-selection-exit"
              >
                <X aria-hidden="true" />
                {t('exitSelection')}
              </Button>
            </div>
          ) : (
            <div className="flex items-center gap-2">
              <div data-testid="sessions-search">
                <ExpandableSearchField compact label={t('search')} value={state.searchText} onChange={actions.type} maxLength={SEARCH_MAX_LENGTH} />
              </div>
              {projectFilters.map(({ View }, index) => (
                <View key={index} projects={projectChoices.projects ?? []} value={state.projectFilter} onChange={actions.filter} testIdPrefix="sessions" />
              ))}
              <span aria-hidden="true" className="mx-1 h-5 w-px bg-border" />
              <Button
                variant="outline"
                size="sm"
                disabled={selectHint !== undefined}
                title={selectHint}
                onClick={actions.startSelection}
                data-testid="sessions-selection-start"
              >
                {t('select')}
              </Button>
              <Button asChild size="sm">
                <Link to={ROUTE_PATHS.newChat}>
                  <Plus aria-hidden="true" />
                  {t('newSession')}
                </Link>
              </Button>
            </div>
          )}
        </header>

        {page.list.error && (
          <Alert variant="destructive" className="flex items-center justify-between gap-3">
            <AlertDescription>{t('loadFailed')}</AlertDescription>
            <Button variant="outline" size="sm" onClick={() => void page.list.refresh()}>
              {t('tryAgain')}
            </Button>
          </Alert>
        )}

        {body === 'skeleton' && (
          <div data-testid="sessions-loading-skeleton" className="flex flex-col gap-1">
            <span className="sr-only">{t('loading')}</span>
            {Array.from({ length: SKELETON_ROWS }, (_, index) => (
              <div key={index} data-testid={`sessions-loading-row-${String(index + 1)}`} className="flex items-center gap-3 px-3 py-2.5">
                <Skeleton className="size-4 rounded" />
                <div className="flex flex-1 flex-col gap-1.5">
                  <Skeleton className="h-3.5 w-2/5" />
                  <Skeleton className="h-3 w-1/5" />
                </div>
                <Skeleton className="h-3 w-12" />
              </div>
            ))}
          </div>
        )}
        {body === 'empty' && (
          <div data-testid="sessions-empty-state" className="flex flex-col items-center gap-3 py-16 text-center">
            <EmptyStateIcon icon={MessageSquare} />
            <h2 className="text-base font-medium">{t('empty.title')}</h2>
            <p className="max-w-sm text-sm text-muted-foreground">{t('empty.text')}</p>
            <Button asChild variant="outline" size="sm">
              <Link to={ROUTE_PATHS.newChat} data-testid="sessions-empty-create">
                {t('newSession')}
              </Link>
            </Button>
          </div>
        )}
        {body === 'no-matches' && <p className="py-10 text-center text-sm text-muted-foreground">{t('noMatches')}</p>}
        {body === 'list' && (
          <SessionsList
            sessions={visible}
            scroller={scroller}
            label={t('listLabel')}
            selecting={state.selecting}
            selected={state.selected}
            selectionDisabled={state.bulkDeleting}
            onToggle={actions.toggle}
            pinnedIds={pins.ids}
            pinningIds={pins.pinning}
            onTogglePin={actions.togglePin}
            onRename={actions.askRename}
            onDelete={actions.askDelete}
            projects={projectChoices.projects}
            projectsError={projectChoices.error}
            changingId={state.changingId}
            onChangeProject={actions.changeProject}
            onRemoveFromProject={actions.removeFromProject}
          />
        )}
      </div>

      <RenameSessionDialog
        session={state.renameTarget && { id: state.renameTarget.id, title: state.renameTarget.title ?? '' }}
        onClose={() => actions.askRename(null)}
        onRename={actions.rename}
      />
      <DeleteSessionDialog
        session={state.deleteTarget && { id: state.deleteTarget.id, title: state.deleteTarget.title ?? '' }}
        onClose={() => actions.askDelete(null)}
        onDelete={actions.remove}
      />
      <BulkDeleteSessionsDialog
        open={state.bulkOpen}
        count={state.selected.size}
        onClose={() => actions.openBulk(false)}
        onDelete={page.bulkDelete}
      />
    </div>
  );
}
