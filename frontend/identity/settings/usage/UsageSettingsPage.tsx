// The usage page, "/settings/usage": an admin explores the organization's inference tokens by
// month and day, by day and hour, by member and by model. Its texts are fixed English.
import { useMemo, useState } from 'react';
import { useAbortableLoad } from '../../../platform/api';
import { useFormatters, useUiLanguage, type Formatters } from '../../../platform/i18n';
import {
  Alert,
  AlertDescription,
  AlertTitle,
  Input,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Skeleton,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
} from '../../../platform/ui';
import { SettingsCard } from '../SettingsCard';
import { SettingsPageHeading } from '../SettingsPageHeading';
import { SettingsShell } from '../SettingsShell';
import { AdminOnlySettings } from '../AdminOnlySettings';
import { UsageChart } from './UsageChart';
import {
  ALL,
  changeUsageControls,
  fetchInferenceUsage,
  lastDayOfMonth,
  usagePeriodOptions,
  usageQueryString,
  type InferenceUsage,
  type UsageControlChange,
  type UsageQuery,
} from './inferenceUsage';

interface Choice {
  value: string;
  label: string;
}

function UsageSelect({ id, label, value, choices, onChange }: { id: string; label: string; value: string; choices: readonly Choice[]; onChange: (value: string) => void }) {
  return (
    <div className="flex min-w-40 flex-col gap-1.5">
      <Label htmlFor={id}>{label}</Label>
      <Select value={value} onValueChange={onChange}>
        <SelectTrigger id={id} className="w-full">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {choices.map((choice) => (
            <SelectItem key={choice.value} value={choice.value}>
              {choice.label}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  );
}

const exactTokensText = (tokens: number, formatters: Formatters) => `${formatters.number(tokens)} inference tokens`;

function CompactTokens({ tokens, formatters }: { tokens: number; formatters: Formatters }) {
  const exact = exactTokensText(tokens, formatters);
  return (
    <span title={exact} aria-label={exact}>
      {formatters.compactNumber(tokens)}
    </span>
  );
}

interface UsageOptions {
  members: Choice[];
  models: Choice[];
}

function optionsOf(usage: InferenceUsage): UsageOptions {
  return {
    members: usage.byUser.map((entry) => ({ value: entry.userId, label: entry.email })),
    models: usage.byModel.map((entry) => ({ value: entry.modelId, label: entry.label })),
  };
}

function UsageExplorer() {
  const formatters = useFormatters();
  const language = useUiLanguage();
  const [periods] = useState(() => usagePeriodOptions(new Date(), language));
  const firstPeriod = periods[0]?.value ?? '';
  const [query, setQuery] = useState<UsageQuery>({ period: firstPeriod, view: 'month', day: `${firstPeriod}-01`, userId: ALL, modelId: ALL });
  const change = (next: UsageControlChange) => setQuery((current) => changeUsageControls(current, next));
  const key = usageQueryString(query);
  const { state } = useAbortableLoad(key, (signal) => fetchInferenceUsage(query, signal));
  const usage = state.status === 'ready' ? state.data : null;

  // Only an answer for every member and model replaces the choices, so they stay complete under a filter.
  const [options, setOptions] = useState<{ key: string; options: UsageOptions } | null>(null);
  if (usage !== null && query.userId === ALL && query.modelId === ALL && options?.key !== key) setOptions({ key, options: optionsOf(usage) });
  const memberChoices = useMemo(() => [{ value: ALL, label: 'All members' }, ...(options?.options.members ?? [])], [options]);
  const modelChoices = useMemo(() => [{ value: ALL, label: 'All models' }, ...(options?.options.models ?? [])], [options]);

  return (
    <>
      <SettingsCard title="Usage explorer" description="Filter totals and drill from daily usage into hourly activity.">
        <div className="flex flex-col gap-5">
          <div className="flex flex-wrap items-end gap-3">
            <UsageSelect id="usage-period" label="Period" value={query.period} choices={periods} onChange={(period) => change({ kind: 'period', period })} />
            <UsageSelect
              id="usage-view"
              label="View"
              value={query.view}
              choices={[
                { value: 'month', label: 'Month by day' },
                { value: 'day', label: 'Day by hour' },
              ]}
              onChange={(view) => change({ kind: 'view', view: view === 'day' ? 'day' : 'month' })}
            />
            {query.view === 'day' ? (
              <div className="flex flex-col gap-1.5">
                <Label htmlFor="usage-day">Day</Label>
                <Input
                  id="usage-day"
                  type="date"
                  className="w-44"
                  min={`${query.period}-01`}
                  max={lastDayOfMonth(query.period)}
                  value={query.day}
                  onChange={(event) => change({ kind: 'day', day: event.target.value })}
                />
              </div>
            ) : null}
            <UsageSelect id="usage-member" label="Member" value={query.userId} choices={memberChoices} onChange={(userId) => change({ kind: 'user', userId })} />
            <UsageSelect id="usage-model" label="Model" value={query.modelId} choices={modelChoices} onChange={(modelId) => change({ kind: 'model', modelId })} />
          </div>
          {state.status === 'error' ? (
            <Alert variant="destructive">
              <AlertTitle>Usage could not be loaded</AlertTitle>
              <AlertDescription>Try changing the filters or reload the page.</AlertDescription>
            </Alert>
          ) : usage === null ? (
            <Skeleton className="h-56 w-full" />
          ) : (
            <div className="flex flex-col gap-3">
              <div className="flex flex-col">
                <span className="text-sm text-muted-foreground">Filtered total</span>
                <span className="text-2xl font-semibold tabular-nums">
                  <CompactTokens tokens={usage.totalTokens} formatters={formatters} /> <span className="text-base font-normal text-muted-foreground">tokens</span>
                </span>
              </div>
              {usage.totalTokens === 0 ? (
                <p className="text-sm text-muted-foreground">No inference usage for these filters.</p>
              ) : (
                <UsageChart series={usage.series} granularity={usage.granularity} onOpenDay={(day) => change({ kind: 'openDay', day })} />
              )}
            </div>
          )}
        </div>
      </SettingsCard>
      {usage === null || usage.totalTokens === 0 ? null : <UsageBreakdown usage={usage} formatters={formatters} />}
    </>
  );
}

function UsageBreakdown({ usage, formatters }: { usage: InferenceUsage; formatters: Formatters }) {
  const rows = [
    ...usage.byUser.map((entry) => ({ key: `member:${entry.userId}`, dimension: 'Member', name: entry.email, tokens: entry.totalTokens })),
    ...usage.byModel.map((entry) => ({ key: `model:${entry.modelId}`, dimension: 'Model', name: entry.label, tokens: entry.totalTokens })),
  ];
  return (
    <SettingsCard title="Usage breakdown" description="Exact values remain available on hover.">
      <Table>
        <TableHeader>
          <TableRow>
            <TableHead>Dimension</TableHead>
            <TableHead>Name</TableHead>
            <TableHead className="text-right">Tokens</TableHead>
            <TableHead className="text-right">Share</TableHead>
          </TableRow>
        </TableHeader>
        <TableBody>
          {rows.map((row) => (
            <TableRow key={row.key}>
              <TableCell className="text-muted-foreground">{row.dimension}</TableCell>
              <TableCell className="break-all">{row.name}</TableCell>
              <TableCell className="text-right tabular-nums">
                <CompactTokens tokens={row.tokens} formatters={formatters} />
              </TableCell>
              <TableCell className="text-right tabular-nums">{`${Math.round((row.tokens / usage.totalTokens) * 100)}%`}</TableCell>
            </TableRow>
          ))}
        </TableBody>
      </Table>
    </SettingsCard>
  );
}

export function UsageSettingsPage() {
  return (
    <SettingsShell current="usage">
      <AdminOnlySettings deniedTitle="Usage unavailable" deniedDescription="You do not have permission to view organization usage.">
        {(organization) => (
          <>
            <SettingsPageHeading title="Usage" description="Explore organization inference consumption over time." />
            <UsageExplorer key={organization.id} />
          </>
        )}
      </AdminOnlySettings>
    </SettingsShell>
  );
}
