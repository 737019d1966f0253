// The activity log's filters: who, what, where and when, each written to the page's address by the
// caller, and the CSV export of what they select.
import { CalendarDays, ChevronDown } from 'lucide-react';
import { useId, type ReactNode } from 'react';
import type { DateRange } from 'react-day-picker';
import { useFormatters, useTexts } from '../../platform/i18n';
import {
  Button,
  Calendar,
  Checkbox,
  Label,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from '../../platform/ui';
import {
  ACTIVITY_ACTOR_TYPES,
  ACTIVITY_ORIGIN_KINDS,
  ANY_FILTER_VALUE,
  NO_ACTIVITY_FILTERS,
  actionsByCategory,
  activityActionTextKey,
  hasActivityFilters,
  localIsoDay,
  localNoonOfDay,
  type ActivityAction,
  type ActivityFilters,
} from './activityFilters';

export interface ActivityChoice {
  value: string;
  label: string;
}

export interface ActivityFilterPanelProps {
  filters: ActivityFilters;
  users: readonly ActivityChoice[];
  projects: readonly ActivityChoice[];
  exporting: boolean;
  onChange: (filters: ActivityFilters) => void;
  onExport: () => void;
}

function FilterField({ label, children }: { label: string; children: (id: string) => ReactNode }) {
  const id = useId();
  return (
    <div className="flex min-w-0 flex-col gap-1.5">
      <Label htmlFor={id}>{label}</Label>
      {children(id)}
    </div>
  );
}

interface FilterSelectProps {
  label: string;
  value: string | undefined;
  anyLabel: string;
  choices: readonly ActivityChoice[];
  disabled?: boolean;
  onChange: (value: string | undefined) => void;
}

function FilterSelect({ label, value, anyLabel, choices, disabled, onChange }: FilterSelectProps) {
  return (
    <FilterField label={label}>
      {(id) => (
        <Select value={value ?? ANY_FILTER_VALUE} disabled={disabled} onValueChange={(next) => onChange(next === ANY_FILTER_VALUE ? undefined : next)}>
          <SelectTrigger id={id} className="w-full">
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value={ANY_FILTER_VALUE}>{anyLabel}</SelectItem>
            {choices.map((choice) => (
              <SelectItem key={choice.value} value={choice.value}>
                {choice.label}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      )}
    </FilterField>
  );
}

interface FilterPopoverProps {
  label: string;
  shown: string;
  icon: typeof ChevronDown;
  contentClassName: string;
  children: ReactNode;
}

/** A filter whose choice opens in a popover under a button that shows the current choice. */
function FilterPopover({ label, shown, icon: Icon, contentClassName, children }: FilterPopoverProps) {
  return (
    <FilterField label={label}>
      {(id) => (
        <Popover>
          <PopoverTrigger asChild>
            <Button id={id} type="button" variant="outline" className="w-full justify-between font-normal">
              <span className="truncate">{shown}</span>
              <Icon aria-hidden="true" className="size-4 opacity-60" />
            </Button>
          </PopoverTrigger>
          <PopoverContent align="start" className={contentClassName}>
            {children}
          </PopoverContent>
        </Popover>
      )}
    </FilterField>
  );
}

/** The list after checking or unchecking one action: checked ones go to the end. */
export function toggledActions(actions: readonly ActivityAction[], action: ActivityAction, checked: boolean): ActivityAction[] {
  const rest = actions.filter((entry) => entry !== action);
  return checked ? [...rest, action] : rest;
}

export function ActivityFilterPanel({ filters, users, projects, exporting, onChange, onExport }: ActivityFilterPanelProps) {
  const { t } = useTexts('settings');
  const formatters = useFormatters();
  const set = (change: Partial<ActivityFilters>) => onChange({ ...filters, ...change });
  const actionText = (action: ActivityAction) => t(`activity.actions.${activityActionTextKey(action)}` as 'activity.actions.project_created');
  const [firstAction] = filters.actions;
  const actionsLabel =
    filters.actions.length === 0
      ? t('activity.filters.actionAll')
      : filters.actions.length === 1 && firstAction !== undefined
        ? actionText(firstAction)
        : t('activity.filters.actionsSelected', { count: filters.actions.length });
  const dayText = (day: string) => formatters.date(localNoonOfDay(day));
  const dateLabel =
    filters.from === undefined
      ? t('activity.filters.dateAny')
      : filters.to !== undefined && filters.to !== filters.from
        ? `${dayText(filters.from)} – ${dayText(filters.to)}`
        : dayText(filters.from);
  const range: DateRange | undefined =
    filters.from === undefined ? undefined : { from: localNoonOfDay(filters.from), to: filters.to === undefined ? undefined : localNoonOfDay(filters.to) };
  const pickRange = (picked: DateRange | undefined) => {
    if (picked?.from === undefined) {
      set({ from: undefined, to: undefined });
      return;
    }
    set({ from: localIsoDay(picked.from), to: picked.to === undefined ? undefined : localIsoDay(picked.to) });
  };
  const actorTypeChoices = ACTIVITY_ACTOR_TYPES.map((value) => ({
    value,
    label: value === 'user' ? t('activity.filters.actorTypeUser') : t('activity.filters.actorTypeAgent'),
  }));
  const originTexts = { chat: t('activity.filters.originChat'), schedule: t('activity.filters.originSchedule'), assignment: t('activity.filters.originAssignment') };
  const originChoices = ACTIVITY_ORIGIN_KINDS.map((value) => ({ value, label: originTexts[value] }));
  const includeAgentId = useId();

  return (
    <section aria-label={t('activity.filters.label')} className="flex flex-col gap-4 rounded-lg border border-border bg-card p-4">
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 xl:grid-cols-3">
        <FilterSelect
          label={t('activity.filters.user')}
          value={filters.actorUserId}
          anyLabel={t('activity.filters.userAll')}
          choices={users}
          onChange={(actorUserId) => set({ actorUserId })}
        />
        <FilterSelect
          label={t('activity.filters.actorType')}
          value={filters.actorType}
          anyLabel={t('activity.filters.actorTypeAll')}
          choices={actorTypeChoices}
          onChange={(actorType) => set({ actorType: actorType as ActivityFilters['actorType'] })}
        />
        <FilterPopover label={t('activity.filters.action')} shown={actionsLabel} icon={ChevronDown} contentClassName="flex max-h-96 w-72 flex-col gap-3 overflow-y-auto p-3">
          {actionsByCategory().map(({ category, actions }) => (
            <fieldset key={category} className="flex flex-col gap-2">
              <legend className="mb-1 text-xs font-medium text-muted-foreground">{t(`activity.filters.categories.${category}`)}</legend>
              {actions.map((action) => (
                <label key={action} className="flex items-center gap-2 text-sm">
                  <Checkbox
                    checked={filters.actions.includes(action)}
                    onCheckedChange={(checked) => set({ actions: toggledActions(filters.actions, action, checked === true) })}
                  />
                  {actionText(action)}
                </label>
              ))}
            </fieldset>
          ))}
        </FilterPopover>
        <FilterSelect
          label={t('activity.filters.project')}
          value={filters.projectId}
          anyLabel={t('activity.filters.projectAll')}
          choices={projects}
          onChange={(projectId) => set({ projectId })}
        />
        <FilterSelect
          label={t('activity.filters.origin')}
          value={filters.originKind}
          anyLabel={t('activity.filters.originAll')}
          choices={originChoices}
          onChange={(originKind) => set({ originKind: originKind as ActivityFilters['originKind'] })}
        />
        <FilterPopover label={t('activity.filters.date')} shown={dateLabel} icon={CalendarDays} contentClassName="flex w-auto flex-col gap-2 p-2">
          <Calendar mode="range" selected={range} defaultMonth={range?.from} onSelect={pickRange} />
          <Button type="button" variant="ghost" size="sm" className="self-end" disabled={filters.from === undefined} onClick={() => pickRange(undefined)}>
            {t('activity.filters.clearDates')}
          </Button>
        </FilterPopover>
      </div>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div className="flex items-center gap-2">
          <Checkbox
            id={includeAgentId}
            checked={filters.includeAgent}
            disabled={filters.actorType === 'user'}
            onCheckedChange={(checked) => set({ includeAgent: checked === true })}
          />
          <Label htmlFor={includeAgentId}>{t('activity.filters.includeAgent')}</Label>
        </div>
        <div className="flex items-center gap-2">
          {hasActivityFilters(filters) ? (
            <Button type="button" variant="ghost" onClick={() => onChange(NO_ACTIVITY_FILTERS)}>
              {t('activity.filters.clear')}
            </Button>
          ) : null}
          <Button type="button" variant="outline" disabled={exporting} onClick={onExport}>
            {exporting ? t('activity.export.downloading') : t('activity.export.button')}
          </Button>
        </div>
      </div>
    </section>
  );
}
