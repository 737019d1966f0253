// The project's sharing dialog: who has access and at what level, the search that adds people and
// groups, the invitations, visibility with the organization's level, the link to the project and
// the history of changes. The workflow lives in `useProjectAccessDialog`; this file draws it.
import { ArrowLeft, History, Loader2, Trash2 } from 'lucide-react';
import { useEffect, useId, useRef, useState, type ReactNode, type RefObject } from 'react';
import { useCustomRolesEnabled } from '../../../identity';
import { ORGANIZATION_ACCESS_LEVELS } from '../../../platform/access';
import { useTexts } from '../../../platform/i18n';
import { isOneOf } from '../../../platform/records';
import { routePath } from '../../../platform/routing';
import { publicWebAddress } from '../../../platform/session';
import {
  Alert,
  Badge,
  Button,
  DialogCloseButton,
  DialogSurface,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  TooltipProvider,
  toast,
  useModalDialog,
} from '../../../platform/ui';
import type { Project } from '../projectRecords';
import { accessKey, accessSourcesLabel, candidateDetail, groupMembersLabel } from './accessLabels';
import { ProjectAccessHistory } from './ProjectAccessHistory';
import type { AccessCandidate, AccessGrant } from './projectAccessClient';
import { AccessAvatar, AccessLevelSelect, ShareDialogFooter, ShareHelpPopover, ShareInviteInput } from './shareParts';
import { LINK_COPIED_MS, useProjectAccessDialog, type AccessDialogWorkflow } from './useProjectAccessDialog';

export interface ProjectAccessDialogProps {
  project: Pick<Project, 'id' | 'name'> & Partial<Pick<Project, 'visibility' | 'organizationAccessLevel'>>;
  onClose: () => void;
  /** Reloads what the opener shows of the project after every change; the dialog does not wait on it. */
  onChanged: () => unknown;
}

const MAX_QUERY_LENGTH = 200;

/** "Copied" for two seconds after the last copy; another project starts without it. */
function useLinkCopied(projectId: string) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => {
    // Another project's link was not copied.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setCopied(false);
    return () => {
      if (timer.current !== null) clearTimeout(timer.current);
    };
  }, [projectId]);
  const markCopied = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    setCopied(true);
    timer.current = setTimeout(() => setCopied(false), LINK_COPIED_MS);
  };
  return [copied, markCopied] as const;
}

function Row({ children, testId }: { children: ReactNode; testId?: string }) {
  return (
    <li className="flex items-center gap-3 py-2" data-testid={testId}>
      {children}
    </li>
  );
}

function SearchResults({ workflow }: { workflow: AccessDialogWorkflow }) {
  const { t } = useTexts('panels');
  const { candidates, searchError, invitees, busy } = workflow;
  const chosen = new Set(invitees.map(accessKey));
  const empty = workflow.query.trim() === '' || candidates?.items.length === 0;
  return (
    <div
      data-testid="project-access-results"
      className="absolute inset-x-0 top-full z-20 mt-1 max-h-72 overflow-y-auto rounded-md border border-border bg-popover p-1 shadow-lg"
    >
      {searchError !== null ? (
        <div role="alert" className="flex items-center justify-between gap-2 p-2 text-destructive">
          <span>{t(`access.errors.${searchError}`)}</span>
          <Button type="button" variant="outline" size="sm" onClick={workflow.retrySearch}>
            {t('access.retry')}
          </Button>
        </div>
      ) : null}
      {searchError === null && candidates === null && workflow.query.trim() !== '' ? <p className="p-2 text-muted-foreground">{t('access.searching')}</p> : null}
      {candidates !== null && candidates.items.length > 0 ? (
        <ul className="flex flex-col">
          {candidates.items.map((candidate) => {
            const isChosen = chosen.has(accessKey(candidate));
            return (
              <li key={accessKey(candidate)}>
                <button
                  type="button"
                  aria-pressed={isChosen}
                  onClick={() => workflow.choose(candidate)}
                  className="flex w-full items-center gap-3 rounded-md px-2 py-1.5 text-left hover:bg-muted focus-visible:bg-muted focus-visible:outline-none"
                >
                  <AccessAvatar kind={candidate.kind} name={candidate.name} email={candidate.email} />
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="truncate">{candidate.name}</span>
                    <span className="truncate text-xs text-muted-foreground">{candidateDetail(t, candidate)}</span>
                  </span>
                  {isChosen ? <span aria-hidden>✓</span> : null}
                </button>
              </li>
            );
          })}
        </ul>
      ) : null}
      {searchError === null && empty && (candidates !== null || workflow.query.trim() === '') ? <p className="p-2 text-muted-foreground">{t('access.noMatches')}</p> : null}
      {candidates?.nextCursor ? (
        <Button type="button" variant="ghost" size="sm" disabled={busy} title={busy ? t('access.busyTooltip') : undefined} onClick={() => void workflow.moreResults()}>
          {t('access.moreResults')}
        </Button>
      ) : null}
    </div>
  );
}

function SearchField({ workflow, inputRef, invite }: { workflow: AccessDialogWorkflow; inputRef?: RefObject<HTMLInputElement | null>; invite: boolean }) {
  const { t } = useTexts('panels');
  const label = invite ? t('access.searchMore') : t('access.search');
  return (
    <div className="relative" data-search-area="">
      <ShareInviteInput
        ref={inputRef}
        aria-label={label}
        placeholder={invite ? t('access.searchMorePlaceholder') : label}
        maxLength={MAX_QUERY_LENGTH}
        value={workflow.query}
        data-testid={invite ? 'project-access-search-more' : 'project-access-search'}
        onChange={(event) => workflow.setQuery(event.target.value)}
        onFocus={workflow.openPopover}
        onKeyDown={(event) => {
          if (event.key === 'Escape' && workflow.popoverOpen) {
            event.preventDefault();
            event.stopPropagation();
            workflow.closePopover();
          }
        }}
      />
      {workflow.popoverOpen ? <SearchResults workflow={workflow} /> : null}
    </div>
  );
}

function MutationErrorAlert({ workflow }: { workflow: AccessDialogWorkflow }) {
  const { t } = useTexts('panels');
  const error = workflow.mutationError;
  if (error === null) return null;
  const text = error.kind === 'update' ? t('access.errors.updateFailed') : error.kind === 'refresh' ? t('access.refreshFailed') : t('access.errors.inviteFailed');
  return (
    <Alert variant="destructive" className="flex flex-wrap items-center justify-between gap-2" data-testid="project-access-error">
      <span className="flex flex-col">
        <span>{text}</span>
        {error.kind === 'invite' ? <span className="text-xs">{t('access.errors.inviteFailedFor', { names: error.names.join(', ') })}</span> : null}
      </span>
      <Button
        type="button"
        variant="outline"
        size="sm"
        disabled={workflow.busy}
        title={workflow.busy ? (error.kind === 'invite' ? t('access.sendingTooltip') : t('access.busyTooltip')) : undefined}
        onClick={() => void workflow.retryMutation()}
      >
        {t('access.retry')}
      </Button>
    </Alert>
  );
}

function GrantRow({ grant, workflow, container }: { grant: AccessGrant; workflow: AccessDialogWorkflow; container: HTMLElement | null }) {
  const { t } = useTexts('panels');
  const busyTitle = workflow.busy ? t('access.busyTooltip') : undefined;
  const second = grant.kind === 'team' ? groupMembersLabel(t, grant.memberCount) : grant.email ? t('access.emailDirect', { email: grant.email }) : t('access.directAccess');
  const also = grant.remainingSources.length > 0 ? t('access.also', { sources: accessSourcesLabel(t, grant.remainingSources) }) : null;
  const confirming = workflow.removal === accessKey(grant);
  return (
    <Row testId="project-access-grant">
      <AccessAvatar kind={grant.kind} name={grant.name} email={grant.email} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate">{grant.name}</span>
        <span className="truncate text-xs text-muted-foreground">{second}</span>
        {also === null ? null : (
          <span className="truncate text-xs text-muted-foreground" title={also}>
            {also}
          </span>
        )}
      </span>
      <Badge>{grant.kind === 'team' ? t('access.groupBadge') : t('access.memberBadge')}</Badge>
      {confirming ? (
        <span className="flex items-center gap-1" role="group" aria-label={t('access.confirmRemove')}>
          <span className="text-xs">{t('access.confirmRemove')}</span>
          <Button type="button" variant="outline" size="sm" disabled={workflow.busy} onClick={() => workflow.askRemoval(null)}>
            {t('access.cancel')}
          </Button>
          <Button type="button" variant="destructive" size="sm" disabled={workflow.busy} title={busyTitle} onClick={() => void workflow.removeGrant(grant)}>
            {t('access.confirmRemoveAction')}
          </Button>
        </span>
      ) : (
        <>
          <AccessLevelSelect
            label={t('access.levelFor', { name: grant.name })}
            value={grant.level}
            roleId={grant.roleId}
            roles={workflow.roles}
            container={container}
            disabled={workflow.busy}
            title={busyTitle}
            onChange={(level) => void workflow.changeGrant(grant, { level })}
            onRoleChange={(roleId) => void workflow.changeGrant(grant, { roleId })}
          />
          <Button
            type="button"
            variant="ghost"
            size="icon"
            aria-label={t('access.remove', { name: grant.name })}
            title={busyTitle ?? t('access.removeTooltip')}
            disabled={workflow.busy}
            onClick={() => workflow.askRemoval(grant)}
          >
            <Trash2 />
          </Button>
        </>
      )}
    </Row>
  );
}

function AccessList({ workflow, container }: { workflow: AccessDialogWorkflow; container: HTMLElement | null }) {
  const { t } = useTexts('panels');
  const { access, accessError } = workflow;
  const count = access === null ? null : access.items.length + 1;
  return (
    <section className="flex flex-col gap-2" aria-labelledby="project-access-list-heading">
      <div className="flex items-center gap-2">
        <h3 id="project-access-list-heading" className="font-medium">
          {t('access.listHeading')}
        </h3>
        {count === null ? null : <Badge aria-label={t('access.listCount', { count })}>{count}</Badge>}
      </div>
      {accessError !== null ? (
        <Alert variant="destructive" className="flex flex-wrap items-center justify-between gap-2">
          <span>{t(`access.errors.${accessError}`)}</span>
          <Button type="button" variant="outline" size="sm" onClick={workflow.loadAccess}>
            {t('access.retry')}
          </Button>
        </Alert>
      ) : null}
      {access === null && accessError === null ? <p className="text-muted-foreground">{t('access.loadingList')}</p> : null}
      {access !== null ? (
        <ul data-testid="project-access-list" className="max-h-72 divide-y divide-border overflow-y-auto pr-1">
          <Row testId="project-access-owner">
            <AccessAvatar kind="person" name={access.owner.name} email={access.owner.email} />
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate">{access.owner.name}</span>
              <span className="truncate text-xs text-muted-foreground">{access.owner.email}</span>
            </span>
            <Badge variant="default">{t('access.ownerBadge')}</Badge>
          </Row>
          {access.items.map((grant) => (
            <GrantRow key={accessKey(grant)} grant={grant} workflow={workflow} container={container} />
          ))}
        </ul>
      ) : null}
      {access?.nextCursor ? (
        <Button
          type="button"
          variant="ghost"
          size="sm"
          className="self-start"
          disabled={workflow.busy}
          title={workflow.busy ? t('access.busyTooltip') : undefined}
          onClick={() => void workflow.moreAccess()}
        >
          {t('access.moreEntries')}
        </Button>
      ) : null}
    </section>
  );
}

function VisibilitySection({ workflow, container }: { workflow: AccessDialogWorkflow; container: HTMLElement | null }) {
  const { t } = useTexts('panels');
  const selectId = useId();
  const shown = workflow.visibility;
  const busyTitle = workflow.busy ? t('access.busyTooltip') : undefined;
  return (
    <section className="flex flex-col gap-2 border-t border-border pt-3">
      <label htmlFor={selectId} className="font-medium">
        {t('access.visibility')}
      </label>
      <Select
        value={shown}
        disabled={workflow.busy}
        onValueChange={(value) => {
          if (value === 'private' || value === 'organization') void workflow.setVisibility(value);
        }}
      >
        <SelectTrigger id={selectId} data-testid="project-access-visibility" title={busyTitle} className="w-56">
          <span className="flex items-center gap-2">
            {workflow.pendingVisibility !== null ? <Loader2 aria-hidden className="size-4 animate-spin" /> : null}
            {t(`access.visibilityOptions.${shown}`)}
          </span>
        </SelectTrigger>
        <SelectContent container={container}>
          {(['private', 'organization'] as const).map((value) => (
            <SelectItem key={value} value={value} description={t(`access.visibilityDescriptions.${value}`)}>
              {t(`access.visibilityOptions.${value}`)}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      {shown === 'organization' ? (
        <div className="flex flex-wrap items-center gap-2">
          <span>{t('access.organizationCan')}</span>
          <AccessLevelSelect
            label={t('access.organizationLevel')}
            value={workflow.organizationAccessLevel}
            levels={ORGANIZATION_ACCESS_LEVELS}
            container={container}
            disabled={workflow.busy}
            title={busyTitle}
            testId="project-access-organization-level"
            onChange={(level) => {
              if (isOneOf(level, ORGANIZATION_ACCESS_LEVELS)) void workflow.setOrganizationLevel(level);
            }}
          />
        </div>
      ) : null}
      <p className="text-xs text-muted-foreground">{shown === 'organization' ? t('access.organizationNote') : t('access.visibilityDescriptions.private')}</p>
    </section>
  );
}

function InviteView({ workflow, container }: { workflow: AccessDialogWorkflow; container: HTMLElement | null }) {
  const { t } = useTexts('panels');
  if (workflow.sending) {
    return (
      <p className="flex items-center gap-2 py-6 text-muted-foreground" role="status">
        <Loader2 aria-hidden className="size-4 animate-spin" />
        {t('access.sending')}
      </p>
    );
  }
  return (
    <div className="flex flex-col gap-3">
      <p className="text-muted-foreground">{t('access.reviewInvitees')}</p>
      <SearchField workflow={workflow} invite />
      <MutationErrorAlert workflow={workflow} />
      {workflow.invitees.length === 0 ? (
        <p className="text-muted-foreground">{t('access.noInvitees')}</p>
      ) : (
        <ul data-testid="project-access-invitees" className="max-h-72 divide-y divide-border overflow-y-auto">
          {workflow.invitees.map((invitee: AccessCandidate) => {
            const key = accessKey(invitee);
            return (
              <Row key={key} testId="project-access-invitee">
                <AccessAvatar kind={invitee.kind} name={invitee.name} email={invitee.email} />
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate">{invitee.name}</span>
                  <span className="truncate text-xs text-muted-foreground">{candidateDetail(t, invitee)}</span>
                </span>
                <Badge>{invitee.kind === 'team' ? t('access.groupBadge') : t('access.memberBadge')}</Badge>
                <AccessLevelSelect
                  label={t('access.levelFor', { name: invitee.name })}
                  value={workflow.inviteeLevels[key] ?? 'view'}
                  roleId={workflow.inviteeRoles[key]}
                  roles={workflow.roles}
                  container={container}
                  onChange={(level) => workflow.setInviteeLevel(invitee, level)}
                  onRoleChange={(roleId) => workflow.setInviteeRole(invitee, roleId)}
                />
                <Button type="button" variant="ghost" size="icon" aria-label={t('access.remove', { name: invitee.name })} title={t('access.removeTooltip')} onClick={() => workflow.removeInvitee(invitee)}>
                  <Trash2 />
                </Button>
              </Row>
            );
          })}
        </ul>
      )}
      <div className="flex justify-end gap-2 border-t border-border pt-3">
        <Button type="button" variant="outline" disabled={workflow.busy} onClick={() => workflow.showView('main')}>
          {t('access.cancel')}
        </Button>
        <Button
          type="button"
          disabled={workflow.invitees.length === 0 || workflow.busy}
          title={workflow.busy ? t('access.sendingTooltip') : undefined}
          onClick={() => void workflow.sendInvitations()}
          data-testid="project-access-send"
        >
          {t('access.sendInvitations')}
        </Button>
      </div>
    </div>
  );
}

export function ProjectAccessDialog({ project, onClose, onChanged }: ProjectAccessDialogProps) {
  const { t } = useTexts('panels');
  const customRolesEnabled = useCustomRolesEnabled();
  const workflow = useProjectAccessDialog({
    projectId: project.id,
    settings: { visibility: project.visibility, organizationAccessLevel: project.organizationAccessLevel },
    customRolesEnabled,
    onClose,
    onChanged,
    onToast: (text) => toast.success(text === 'granted' ? t('access.granted') : t('access.visibilityUpdated')),
  });
  const dialogRef = useModalDialog(true);
  const [container, setContainer] = useState<HTMLDialogElement | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  const [historyCount, setHistoryCount] = useState<number | null>(null);
  const [copied, markCopied] = useLinkCopied(project.id);

  useEffect(() => {
    setContainer(dialogRef.current);
    const frame = requestAnimationFrame(() => searchRef.current?.focus({ preventScroll: true }));
    return () => cancelAnimationFrame(frame);
  }, [dialogRef]);

  const copyLink = async () => {
    try {
      await navigator.clipboard.writeText(publicWebAddress(routePath('project', { id: project.id })));
      markCopied();
    } catch {
      toast.error(t('access.copyFailed'));
    }
  };

  const { view } = workflow;
  const busyTitle = workflow.busy ? t('access.busyTooltip') : undefined;
  const title = view === 'main' ? t('access.title', { name: project.name }) : view === 'invite' ? t('access.inviteTitle') : t('access.historyTitle');
  const backButton = (
    <Button type="button" variant="ghost" size="icon" aria-label={t('access.back')} title={busyTitle ?? t('access.backTooltip')} disabled={workflow.busy} onClick={() => workflow.showView('main')}>
      <ArrowLeft />
    </Button>
  );

  return (
    <DialogSurface
      ref={dialogRef}
      size="wide"
      aria-labelledby={titleId}
      data-testid="project-access-dialog"
      onDismiss={workflow.close}
      isDismissDisabled={workflow.busy}
      onCancel={(event) => {
        if (workflow.popoverOpen) {
          event.preventDefault();
          workflow.closePopover();
        }
      }}
      onPointerDown={(event) => {
        if (workflow.popoverOpen && !(event.target instanceof Element && event.target.closest('[data-search-area]'))) workflow.closePopover();
      }}
    >
      <TooltipProvider>
        <div className="flex flex-col gap-(--modal-space)">
          <header className="flex items-center gap-1 pr-(--modal-close-clearance)">
            {view !== 'main' ? backButton : null}
            <h2 id={titleId} className="min-w-0 flex-1 truncate text-base leading-5 font-medium" title={title}>
              {title}
            </h2>
            {view === 'invite' ? <Badge aria-label={t('access.inviteCount', { count: workflow.invitees.length })}>{workflow.invitees.length}</Badge> : null}
            {view === 'history' && historyCount !== null ? <Badge aria-label={t('access.historyCount', { count: historyCount })}>{historyCount}</Badge> : null}
            {view === 'main' ? (
              <>
                <ShareHelpPopover
                  container={container}
                  label={t('access.help.label')}
                  title={t('access.help.title')}
                  description={t('access.help.description')}
                  items={[
                    [t('access.help.peopleTerm'), t('access.help.people')],
                    [t('access.help.levelsTerm'), t('access.help.levels')],
                    [t('access.help.visibilityTerm'), t('access.help.visibility')],
                    [t('access.help.ownersTerm'), t('access.derivedAuthority')],
                  ]}
                />
                <Button
                  type="button"
                  variant="ghost"
                  size="icon"
                  aria-label={t('access.historyButton')}
                  title={busyTitle ?? t('access.historyButton')}
                  disabled={workflow.busy}
                  data-testid="project-access-history-button"
                  onClick={() => {
                    setHistoryCount(null);
                    workflow.showView('history');
                  }}
                >
                  <History />
                </Button>
              </>
            ) : null}
          </header>
          <DialogCloseButton type="button" aria-label={t('access.close')} disabled={workflow.busy} title={busyTitle} onClick={workflow.close} />
          {view === 'main' ? (
            <>
              <SearchField workflow={workflow} inputRef={searchRef} invite={false} />
              {workflow.notice !== null ? (
                <p role="status" className="text-sm text-muted-foreground" data-testid="project-access-notice">
                  {workflow.notice.text === 'directRemoved'
                    ? t('access.directRemoved', { sources: accessSourcesLabel(t, workflow.notice.sources) })
                    : t(`access.${workflow.notice.text}`)}
                </p>
              ) : null}
              <MutationErrorAlert workflow={workflow} />
              <AccessList workflow={workflow} container={container} />
              <VisibilitySection workflow={workflow} container={container} />
              <p className="text-xs text-muted-foreground">{t('access.derivedAuthority')}</p>
              <ShareDialogFooter
                isCopied={copied}
                isBusy={workflow.busy}
                busyTitle={t('access.busyTooltip')}
                onCopy={() => void copyLink()}
                onClose={workflow.close}
                copyLabel={t('access.copyLink')}
                copiedLabel={t('access.copied')}
                doneLabel={t('access.done')}
                copyTestId="project-access-copy-link"
                doneTestId="project-access-done"
              />
            </>
          ) : null}
          {view === 'invite' ? <InviteView workflow={workflow} container={container} /> : null}
          {view === 'history' ? <ProjectAccessHistory projectId={project.id} onCountChange={setHistoryCount} /> : null}
        </div>
      </TooltipProvider>
    </DialogSurface>
  );
}
