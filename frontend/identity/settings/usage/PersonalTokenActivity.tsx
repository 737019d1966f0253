// The personal statistics card of the General settings page: the user's own token figures across
// organizations and a calendar of the last 365 days.
import { useState } from 'react';
import { useAbortableLoad } from '../../../platform/api';
import { useFormatters, useTexts } from '../../../platform/i18n';
import { Button, ToggleGroup, ToggleGroupItem } from '../../../platform/ui';
import { SettingsCard } from '../SettingsCard';
import { TokenActivityCalendar } from './TokenActivityCalendar';
import { TOKEN_ACTIVITY_VIEWS, fetchPersonalTokenUsage, longestTaskParts, type TokenActivityView, type TokenUsage } from './personalTokenUsage';

export interface PersonalTokenActivityProps {
  userId: string;
}

function Figure({ value, label, title }: { value: string; label: string; title?: string }) {
  return (
    <div className="flex flex-col-reverse">
      <dt className="text-xs text-muted-foreground">{label}</dt>
      <dd className="text-xl font-semibold tabular-nums" title={title}>
        {value}
      </dd>
    </div>
  );
}

function Figures({ usage }: { usage: TokenUsage }) {
  const { t } = useTexts('settings');
  const formatters = useFormatters();
  const task = usage.longestTaskSeconds === null ? null : longestTaskParts(usage.longestTaskSeconds);
  const taskText =
    task === null ? '—' : task.kind === 'seconds' ? t('tokenActivity.seconds', { count: task.count }) : t('tokenActivity.duration', { hours: task.hours, minutes: task.minutes });
  return (
    <dl className="grid grid-cols-2 gap-4 sm:grid-cols-5">
      <Figure value={formatters.compactNumber(usage.lifetimeTokens)} title={formatters.number(usage.lifetimeTokens)} label={t('tokenActivity.lifetime')} />
      <Figure value={formatters.compactNumber(usage.peakDailyTokens)} title={formatters.number(usage.peakDailyTokens)} label={t('tokenActivity.peak')} />
      <Figure value={taskText} label={t('tokenActivity.longestTask')} />
      <Figure value={t('tokenActivity.days', { count: usage.longestStreak })} label={t('tokenActivity.longestStreak')} />
      <Figure value={t('tokenActivity.days', { count: usage.currentStreak })} label={t('tokenActivity.currentStreak')} />
    </dl>
  );
}

export function PersonalTokenActivity({ userId }: PersonalTokenActivityProps) {
  const { t } = useTexts('settings');
  const [retries, setRetries] = useState(0);
  const [view, setView] = useState<TokenActivityView>('daily');
  // The key holds the user: an answer counts only for the user it was asked for.
  const { state } = useAbortableLoad(userId === '' ? null : `${userId}:${retries}`, (signal) => fetchPersonalTokenUsage(retries > 0 ? 'reload' : 'default', signal));
  const viewTexts = { daily: t('tokenActivity.daily'), weekly: t('tokenActivity.weekly'), cumulative: t('tokenActivity.cumulative') };

  return (
    <SettingsCard title={t('tokenActivity.title')} description={t('tokenActivity.description')} aria-busy={state.status === 'loading'}>
      {state.status === 'loading' ? (
        <p className="text-sm text-muted-foreground">{t('tokenActivity.loading')}</p>
      ) : state.status === 'error' ? (
        <div className="flex flex-col items-start gap-2">
          <p className="text-sm">{t('tokenActivity.error')}</p>
          <Button type="button" variant="outline" size="sm" onClick={() => setRetries((count) => count + 1)}>
            {t('tokenActivity.retry')}
          </Button>
        </div>
      ) : (
        <div className="flex flex-col gap-5">
          <Figures usage={state.data} />
          <div className="flex flex-wrap items-center justify-between gap-2">
            <h3 className="text-sm font-medium">{t('tokenActivity.activity')}</h3>
            <ToggleGroup aria-label={t('tokenActivity.view')} density="compact">
              {TOKEN_ACTIVITY_VIEWS.map((entry) => (
                <ToggleGroupItem key={entry} isSelected={view === entry} aria-pressed={view === entry} onClick={() => setView(entry)}>
                  {viewTexts[entry]}
                </ToggleGroupItem>
              ))}
            </ToggleGroup>
          </div>
          <TokenActivityCalendar key={`${userId}:${view}`} usage={state.data} view={view} />
        </div>
      )}
    </SettingsCard>
  );
}
