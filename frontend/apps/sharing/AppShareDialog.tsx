// The sharing panel of a shared item (an App, a chat's artifact): who has access, the visibility,
// the link with its views and reset, inviting members, and copying the link (made first when there
// is none). Every change runs one at a time; a failed one keeps the last good state.
import { CircleHelp } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useResource, writeResource } from '../../platform/cache';
import { formatLongDate, useTexts, useUiLanguage } from '../../platform/i18n';
import { Button, Popover, PopoverContent, PopoverTrigger, toast } from '../../platform/ui';
import { APP_SHARE, SHARE_CANDIDATES, type ShareCandidateSearch, type ShareItem } from './appShareLoads';
import { SHARE_ACCESS_LEVELS, shareLinkAddress, type AppShare, type AppShareDialogProps, type ShareAccess, type SharePerson } from './appShareRecords';
import { SHARE_COPIED_MS, SHARE_INVITE_MAX_LENGTH, SHARE_SEARCH_DELAY_MS, personInitials, shareDowngradeKey, shareFooterKey } from './appShareView';


function Person({ person, role, you, onRemove, removeLabel, testId }: { person: SharePerson; role: string; you: string | null; onRemove?: () => void; removeLabel?: string; testId: string }) {
  return (
    <li className="flex items-center gap-3 py-1.5" data-testid={testId}>
      <span aria-hidden="true" className="flex size-8 shrink-0 items-center justify-center rounded-full bg-muted text-xs font-medium">
        {personInitials(person.name)}
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-sm">{`${person.name}${you ?? ''}`}</span>
        <span className="truncate text-xs text-muted-foreground">{person.email}</span>
      </span>
      <span className="text-xs text-muted-foreground">{role}</span>
      {onRemove ? (
        <Button type="button" variant="ghost" size="sm" aria-label={removeLabel} onClick={onRemove} data-testid={`${testId}-remove`}>
          ×
        </Button>
      ) : null}
    </li>
  );
}

/** "Help": what each part of the panel does. */
function ShareHelp({ testId }: { testId: string }) {
  const { t } = useTexts('panels');
  const entries = [
    [t('sharing.people'), t('sharing.help.people')],
    [t('sharing.visibility'), t('sharing.help.visibility')],
    [t('sharing.help.publicLink'), t('sharing.help.publicText')],
    [t('sharing.reset'), t('sharing.help.reset')],
  ];
  return (
    <Popover>
      <PopoverTrigger asChild>
        <Button type="button" variant="ghost" size="icon" className="size-8 shrink-0" aria-label={t('sharing.help.label')} data-testid={testId}>
          <CircleHelp aria-hidden="true" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" className="flex w-80 flex-col gap-2 text-sm">
        <p className="font-semibold">{t('sharing.help.title')}</p>
        <p className="text-muted-foreground">{t('sharing.help.intro')}</p>
        <dl className="flex flex-col gap-2">
          {entries.map(([term, text]) => (
            <div key={term}>
              <dt className="font-medium">{term}</dt>
              <dd className="text-muted-foreground">{text}</dd>
            </div>
          ))}
        </dl>
      </PopoverContent>
    </Popover>
  );
}

export function AppShareDialog({ appId, appName, onClose, client, testIdPrefix = 'app-share', embedded = false, viewerId }: AppShareDialogProps) {
  const { t } = useTexts('panels');
  const language = useUiLanguage();
  const id = (suffix: string) => `${testIdPrefix}-${suffix}`;
  const item = useMemo<ShareItem>(() => ({ client, appId }), [client, appId]);
  const { state: load } = useResource(APP_SHARE, item, { startsUnknown: true });
  const [busy, setBusy] = useState(false);
  const [actionFailed, setActionFailed] = useState(false);
  const [query, setQuery] = useState('');
  // The query searched: the text as it was once typing paused.
  const [searched, setSearched] = useState<string | null>(null);
  const [copied, setCopied] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [confirmReset, setConfirmReset] = useState(false);
  const inviteRef = useRef<HTMLInputElement>(null);
  const running = useRef(false);

  const search = useMemo<ShareCandidateSearch | null>(() => (searched === null ? null : { ...item, query: searched }), [item, searched]);
  const { state: found } = useResource(SHARE_CANDIDATES, search, { startsUnknown: true });
  const ready = load.status === 'ready';
  // Typing clears earlier results: only the answer for the text as it is now shows; a failed
  // search finds nobody.
  const candidates = searched !== query.trim() ? null : found.status === 'ready' ? found.data : found.status === 'error' ? [] : null;
  useEffect(() => {
    if (ready) inviteRef.current?.focus();
  }, [ready]);

  useEffect(() => {
    const text = query.trim();
    if (text === '') return;
    const timer = setTimeout(() => setSearched(text), SHARE_SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [query]);

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), SHARE_COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  /** Runs one change; answers the new state, or null when another runs or it failed. */
  const act = async (change: () => Promise<AppShare>): Promise<AppShare | null> => {
    if (running.current) return null;
    running.current = true;
    setBusy(true);
    setActionFailed(false);
    try {
      const state = await change();
      writeResource(APP_SHARE, item, state);
      return state;
    } catch {
      setActionFailed(true);
      return null;
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  if (load.status === 'loading') return <p data-testid={id('loading')} className="p-4 text-sm text-muted-foreground">{t('sharing.loading')}</p>;
  if (load.status === 'error') return <p data-testid={id('error')} role="alert" className="p-4 text-sm text-st-fail-fg">{t('sharing.loadFailed')}</p>;

  const state = load.data;
  const share = state.share;
  const organization = state.organizationName;
  const address = share ? shareLinkAddress(share.path) : null;
  const downgrade = shareDowngradeKey(state);
  const expiry = share?.generalAccess === 'public' && share.publicExpiresAt && !Number.isNaN(Date.parse(share.publicExpiresAt)) ? share.publicExpiresAt : null;
  const you = (person: SharePerson) => (viewerId !== undefined && person.userId === viewerId ? t('sharing.you') : null);
  const accessLabel = (level: ShareAccess) => t(`sharing.${level}`, { organization });

  const copyLink = async () => {
    let current: AppShare | null = state;
    if (!current.share) current = await act(() => client.ensureAppShareLink(appId));
    if (!current?.share) return;
    try {
      await navigator.clipboard.writeText(shareLinkAddress(current.share.path));
      setCopied(true);
    } catch {
      toast.error(t('sharing.copyFailed'));
    }
  };

  return (
    <div className="flex flex-col gap-4" data-testid={id('settings')}>
      {embedded ? (
        <div className="-mb-2 flex justify-end">
          <ShareHelp testId={id('help')} />
        </div>
      ) : (
        <div className="flex items-center gap-2">
          <h2 className="min-w-0 flex-1 truncate text-base font-semibold">{t('sharing.title', { name: appName })}</h2>
          <ShareHelp testId={id('help')} />
          <Button type="button" variant="ghost" size="sm" onClick={onClose} data-testid={id('close')}>
            {t('sharing.close')}
          </Button>
        </div>
      )}
      <div className="relative">
        <input
          ref={inviteRef}
          type="text"
          value={query}
          maxLength={SHARE_INVITE_MAX_LENGTH}
          aria-label={t('sharing.invite')}
          placeholder={t('sharing.invite')}
          disabled={busy}
          className="h-9 w-full rounded-md border border-input bg-background px-3 text-sm"
          onChange={(event) => setQuery(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Escape' && query !== '') {
              event.stopPropagation();
              setQuery('');
            }
          }}
          data-testid={id('invite-input')}
        />
        {query.trim() !== '' ? (
          <ul role="listbox" aria-label={t('sharing.invite')} className="absolute inset-x-0 top-10 z-10 rounded-md border border-border bg-popover p-1 shadow-md" data-testid={id('candidates')}>
            {candidates === null ? (
              <li className="p-2 text-sm text-muted-foreground">{t('sharing.searching')}</li>
            ) : candidates.length === 0 ? (
              <li className="p-2 text-sm text-muted-foreground" data-testid={id('invite-empty')}>
                {t('sharing.noMatch', { organization })}
              </li>
            ) : (
              candidates.map((candidate) => (
                <li key={candidate.userId} role="option" aria-selected="false">
                  <button
                    type="button"
                    className="flex w-full flex-col rounded px-2 py-1 text-left text-sm hover:bg-muted"
                    data-testid={id('invite-option')}
                    onClick={() =>
                      void act(() => client.addAppShareMember(appId, candidate.userId)).then((added) => {
                        if (added) setQuery('');
                      })
                    }
                  >
                    <span>{candidate.name}</span>
                    <span className="text-xs text-muted-foreground">{candidate.email}</span>
                  </button>
                </li>
              ))
            )}
          </ul>
        ) : null}
      </div>
      <section aria-label={t('sharing.people')} data-testid={id('people')}>
        <h3 className="flex items-center gap-2 text-sm font-medium">
          {t('sharing.people')}
          <span className="rounded-full bg-muted px-2 text-xs">{state.members.length + 1}</span>
        </h3>
        <ul>
          <Person person={state.author} role={t('sharing.author')} you={you(state.author)} testId={id('person-author')} />
          {state.members.map((member) => (
            <Person
              key={member.userId}
              person={member}
              role={t('sharing.viewer')}
              you={you(member)}
              removeLabel={t('sharing.remove', { name: member.name })}
              onRemove={() => void act(() => client.removeAppShareMember(appId, member.userId))}
              testId={id('person')}
            />
          ))}
        </ul>
      </section>
      <section className="flex flex-col gap-2" data-testid={id('general-access')}>
        <label className="text-sm font-medium" htmlFor={id('access-trigger')} data-testid={id('visibility-label')}>
          {t('sharing.visibility')}
        </label>
        <select
          id={id('access-trigger')}
          data-testid={id('access-trigger')}
          className="h-9 rounded-md border border-input bg-background px-2 text-sm"
          value={share?.generalAccess ?? 'restricted'}
          disabled={busy}
          onChange={(event) => {
            const level = event.target.value as ShareAccess;
            if (level !== (share?.generalAccess ?? 'restricted')) void act(() => client.setAppGeneralAccess(appId, level));
          }}
        >
          {SHARE_ACCESS_LEVELS.map((level) => (
            <option key={level} value={level} disabled={level === 'public' && !state.publicLinksAllowed} data-testid={id(`access-${level}`)}>
              {accessLabel(level)}
            </option>
          ))}
        </select>
        <p className="text-xs text-muted-foreground" data-testid={id('access-help')}>
          {t(`sharing.${share?.generalAccess ?? 'restricted'}Help`)}
        </p>
        {state.publicLinksAllowed ? null : (
          <p className="text-xs text-muted-foreground" data-testid={id('public-disabled')}>
            {t('sharing.publicDisabled')}
          </p>
        )}
        <p className="text-sm" data-testid={id('footer-text')}>
          {t(`sharing.${shareFooterKey(state)}`, { organization })}
        </p>
        {downgrade ? (
          <p role="status" className="text-sm text-st-warn-fg" data-testid={id('access-downgraded')}>
            {t(`sharing.${downgrade}`, { organization })}
          </p>
        ) : null}
        {expiry ? (
          <p className="text-xs text-muted-foreground" data-testid={id('public-expiry')}>
            {t('sharing.expires', { date: formatLongDate(expiry, language) })}
          </p>
        ) : null}
      </section>
      <div role="group" aria-label={t('sharing.linkGroup')} className="flex items-center gap-2">
        {address ? (
          <input
            readOnly
            value={address}
            aria-label={t('sharing.link')}
            className="h-9 min-w-0 flex-1 rounded-md border border-input bg-muted px-3 text-sm"
            onFocus={(event) => event.target.select()}
            data-testid={id('url')}
          />
        ) : null}
        <Popover
          open={settingsOpen}
          onOpenChange={(open) => {
            setSettingsOpen(open);
            setConfirmReset(false);
          }}
        >
          <PopoverTrigger asChild>
            <Button type="button" variant="outline" size="sm">
              {t('sharing.settings')}
            </Button>
          </PopoverTrigger>
          <PopoverContent className="flex w-64 flex-col gap-2">
            {!share ? (
              <p className="text-sm">{t('sharing.noLink')}</p>
            ) : confirmReset ? (
              <>
                <p className="text-sm">{t('sharing.resetWarning')}</p>
                <Button
                  type="button"
                  variant="destructive"
                  size="sm"
                  disabled={busy}
                  data-testid={id('reset-confirm')}
                  onClick={() => void act(() => client.resetAppShareLink(appId)).then(() => setSettingsOpen(false))}
                >
                  {t('sharing.resetConfirm')}
                </Button>
              </>
            ) : (
              <Button type="button" variant="ghost" size="sm" onClick={() => setConfirmReset(true)} data-testid={id('reset')}>
                {t('sharing.reset')}
              </Button>
            )}
          </PopoverContent>
        </Popover>
        {share ? (
          <span className="text-xs text-muted-foreground" data-testid={id('views')}>
            {t('sharing.views', { count: share.viewCount })}
          </span>
        ) : null}
      </div>
      {actionFailed ? (
        <p role="alert" className="text-sm text-st-fail-fg" data-testid={id('error')}>
          {t('sharing.actionFailed')}
        </p>
      ) : null}
      <div className="flex justify-end gap-2">
        <Button type="button" variant="outline" disabled={busy} onClick={() => void copyLink()} data-testid={id('copy')}>
          {copied ? t('sharing.copied') : t('sharing.copy')}
        </Button>
        <Button type="button" onClick={onClose} data-testid={id('done')}>
          {t('sharing.done')}
        </Button>
      </div>
    </div>
  );
}
