// Every shared component, once per theme and package, side by side; the controls at the top set
// the page's own appearance, which the previews ignore.
import { BellIcon, FileSearchIcon, InfoIcon, LayoutGridIcon, ListIcon, MoonIcon, SettingsIcon, SunIcon, TriangleAlertIcon } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import type { DateRange } from 'react-day-picker';
import { THEME_MODES, THEME_PACKAGES, type ResolvedTheme, type ThemePackage } from '../../../platform/appearance/appearance';
import { useTheme } from '../../../platform/appearance/themeContext';
import { ThemePreview } from '../../../platform/appearance/ThemePreview';
import { AiQuarlentIcon } from '../../../platform/ui/AiQuarlentIcon';
import { Alert, AlertDescription, AlertTitle } from '../../../platform/ui/Alert';
import { AnimatedTabList } from '../../../platform/ui/AnimatedTabList';
import { Badge } from '../../../platform/ui/Badge';
import { BrandMark } from '../../../platform/ui/BrandMark';
import { Button } from '../../../platform/ui/Button';
import { Calendar } from '../../../platform/ui/Calendar';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../../platform/ui/Card';
import { Checkbox } from '../../../platform/ui/Checkbox';
import { chromeIconButtonClassName } from '../../../platform/ui/chromeClasses';
import { EmptyStateIcon } from '../../../platform/ui/EmptyStateIcon';
import { FOCUS_RING_CLASSES } from '../../../platform/ui/focusRing';
import { ExpandableSearchField } from '../../../platform/ui/ExpandableSearchField';
import { InitialsAvatar } from '../../../platform/ui/InitialsAvatar';
import { Input } from '../../../platform/ui/Input';
import { InputGroup, InputGroupButton, InputGroupInput } from '../../../platform/ui/InputGroup';
import { Label } from '../../../platform/ui/Label';
import { LoadingIndicator } from '../../../platform/ui/LoadingIndicator';
import { NoticeBar } from '../../../platform/ui/NoticeBar';
import { RadioGroup, RadioGroupItem } from '../../../platform/ui/RadioGroup';
import { ResizeHandle } from '../../../platform/ui/ResizeHandle';
import { Skeleton } from '../../../platform/ui/Skeleton';
import { StatTile } from '../../../platform/ui/StatTile';
import { StatusPill } from '../../../platform/ui/StatusPill';
import { Switch } from '../../../platform/ui/Switch';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../../platform/ui/Table';
import { Textarea } from '../../../platform/ui/Textarea';
import { ToggleGroup, ToggleGroupItem } from '../../../platform/ui/ToggleGroup';
import { GlobalTruncationTooltip } from '../../../platform/ui/overlays/GlobalTruncationTooltip';
import { Toaster } from '../../../platform/ui/overlays/Toaster';
import { OverlaysDemo } from './OverlaysDemo';

const PREVIEWS: { theme: ResolvedTheme; themePackage: ThemePackage }[] = [
  { theme: 'light', themePackage: 'classic' },
  { theme: 'dark', themePackage: 'classic' },
  { theme: 'light', themePackage: 'graphite' },
  { theme: 'dark', themePackage: 'graphite' },
];

// A fixed month, so screenshots stay the same from day to day.
const SHOWN_MONTH = new Date(2025, 4, 1);

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3 border-t pt-4">
      <h3 className="text-11 font-semibold tracking-wider text-muted-foreground uppercase">{title}</h3>
      {children}
    </section>
  );
}

function Row({ children }: { children: ReactNode }) {
  return <div className="flex flex-wrap items-center gap-2">{children}</div>;
}

function TabsDemo() {
  const [tab, setTab] = useState('chat');
  const [view, setView] = useState('grid');
  const [range, setRange] = useState('week');
  return (
    <>
      <AnimatedTabList role="tablist" aria-label="Sections">
        {['chat', 'files', 'runs'].map((name) => (
          <button
            key={name}
            type="button"
            role="tab"
            aria-selected={tab === name}
            onClick={() => setTab(name)}
            className={`relative h-7 rounded-pill px-3 text-sm font-medium text-muted-foreground aria-selected:text-foreground ${FOCUS_RING_CLASSES}`}
          >
            {name.charAt(0).toUpperCase() + name.slice(1)}
          </button>
        ))}
      </AnimatedTabList>
      <Row>
        <ToggleGroup aria-label="Range">
          {['day', 'week', 'month'].map((name) => (
            <ToggleGroupItem key={name} isSelected={range === name} onClick={() => setRange(name)}>
              {name}
            </ToggleGroupItem>
          ))}
        </ToggleGroup>
        <ToggleGroup density="compact" aria-label="View">
          <ToggleGroupItem isIconOnly aria-label="Grid" isSelected={view === 'grid'} onClick={() => setView('grid')}>
            <LayoutGridIcon />
          </ToggleGroupItem>
          <ToggleGroupItem isIconOnly aria-label="List" isSelected={view === 'list'} onClick={() => setView('list')}>
            <ListIcon />
          </ToggleGroupItem>
        </ToggleGroup>
      </Row>
    </>
  );
}

function FieldsDemo() {
  const [search, setSearch] = useState('');
  const [filled, setFilled] = useState('reports');
  return (
    <>
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="component-page-name">Name</Label>
        <Input id="component-page-name" placeholder="Project name" />
      </div>
      <Input placeholder="Disabled" disabled />
      <Textarea placeholder="Describe the change" />
      <InputGroup>
        <InputGroupInput placeholder="Invite by e-mail" aria-label="E-mail" />
        <InputGroupButton aria-label="Notify">
          <BellIcon />
        </InputGroupButton>
      </InputGroup>
      <Row>
        <ExpandableSearchField label="Search" value={search} onChange={setSearch} collapseWhenClosed />
        <ExpandableSearchField label="Search files" value={filled} onChange={setFilled} compact />
      </Row>
    </>
  );
}

function CalendarDemo() {
  const [day, setDay] = useState<Date | undefined>(new Date(2025, 4, 14));
  const [range, setRange] = useState<DateRange | undefined>({ from: new Date(2025, 4, 6), to: new Date(2025, 4, 10) });
  return (
    <div className="flex flex-col gap-2">
      <Card className="w-fit">
        <Calendar mode="single" selected={day} onSelect={setDay} defaultMonth={SHOWN_MONTH} disabled={{ dayOfWeek: [0] }} />
      </Card>
      <Card className="w-fit">
        <Calendar mode="range" selected={range} onSelect={setRange} defaultMonth={SHOWN_MONTH} />
      </Card>
    </div>
  );
}

function ResizeDemo() {
  const [width, setWidth] = useState(50);
  return (
    <div className="flex flex-col gap-2">
      <div className="flex h-24 overflow-hidden rounded-lg border">
        <div className="bg-sunken p-2 text-xs text-muted-foreground" style={{ width: `${width}%` }}>
          Divider
        </div>
        <ResizeHandle
          valueNow={width}
          valueMin={20}
          valueMax={80}
          tooltip="Drag to resize"
          onDoubleClick={() => setWidth(50)}
          onKeyDown={(event) => {
            if (event.key === 'ArrowLeft') setWidth((value) => Math.max(20, value - 5));
            if (event.key === 'ArrowRight') setWidth((value) => Math.min(80, value + 5));
          }}
        />
        <div className="flex-1 p-2 text-xs text-muted-foreground">Panel</div>
      </div>
      <div className="flex h-24 flex-col overflow-hidden rounded-lg border">
        <div className="flex-1 bg-sunken p-2 text-xs text-muted-foreground">Pill, horizontal</div>
        <ResizeHandle orientation="horizontal" appearance="pill" className="[&>span]:opacity-100" />
        <div className="flex-1 p-2 text-xs text-muted-foreground">Panel</div>
      </div>
    </div>
  );
}

function Components() {
  const [isOn, setIsOn] = useState(true);
  return (
    <div className="flex flex-col gap-4">
      <Section title="Buttons">
        <Row>
          <Button>Default</Button>
          <Button variant="secondary">Secondary</Button>
          <Button variant="outline">Outline</Button>
          <Button variant="ghost">Ghost</Button>
          <Button variant="destructive">Destructive</Button>
          <Button variant="link">Link</Button>
        </Row>
        <Row>
          <Button size="sm">Small</Button>
          <Button size="lg">Large</Button>
          <Button size="icon" variant="outline" aria-label="Settings">
            <SettingsIcon />
          </Button>
          <Button asChild variant="secondary">
            <a href="#buttons">As a link</a>
          </Button>
        </Row>
        <Row>
          <Button disabled>Default</Button>
          <Button disabled variant="secondary">
            Secondary
          </Button>
          <Button disabled variant="outline">
            Outline
          </Button>
          <Button disabled variant="destructive">
            Destructive
          </Button>
        </Row>
      </Section>
      <Section title="Fields">
        <FieldsDemo />
      </Section>
      <Section title="Choices">
        <Row>
          <Switch checked={isOn} onCheckedChange={setIsOn} aria-label="Notifications" />
          <Switch aria-label="Off" />
          <Switch disabled aria-label="Disabled" />
          <Switch disabled checked aria-label="Disabled on" />
        </Row>
        <Row>
          <Checkbox id="component-page-check" defaultChecked />
          <Label htmlFor="component-page-check">Checked</Label>
          <Checkbox aria-label="Unchecked" />
          <Checkbox disabled id="component-page-disabled" />
          <Label htmlFor="component-page-disabled">Disabled</Label>
        </Row>
        <RadioGroup defaultValue="two" className="flex gap-4" aria-label="Choice">
          {['one', 'two', 'three'].map((value) => (
            <div key={value} className="flex items-center gap-2">
              <RadioGroupItem value={value} id={`component-page-radio-${value}`} disabled={value === 'three'} />
              <Label htmlFor={`component-page-radio-${value}`}>{value}</Label>
            </div>
          ))}
        </RadioGroup>
      </Section>
      <Section title="Tabs and toggles">
        <TabsDemo />
      </Section>
      <Section title="Badges and status">
        <Row>
          <Badge>Secondary</Badge>
          <Badge variant="default">Default</Badge>
          <Badge variant="success">Success</Badge>
          <Badge variant="warning">Warning</Badge>
          <Badge variant="destructive">Destructive</Badge>
          <Badge size="compact">Compact</Badge>
        </Row>
        <Row>
          <StatusPill state="idle" />
          <StatusPill state="working" />
          <StatusPill state="waiting" />
          <StatusPill state="done" />
          <StatusPill state="failure" />
        </Row>
        <Row>
          <InitialsAvatar name="ada lovelace byron" />
          <InitialsAvatar name="Grace" />
          <InitialsAvatar name="  " />
          <AiQuarlentIcon accessibleName="Agent" className="size-6" />
          <AiQuarlentIcon variant="outline" className="size-6 text-primary" />
          <AiQuarlentIcon className="size-10" />
          <button type="button" aria-label="Notifications" className={chromeIconButtonClassName('size-8')}>
            <BellIcon />
          </button>
          <button type="button" aria-label="Disabled" disabled className={chromeIconButtonClassName('size-8')}>
            <SettingsIcon />
          </button>
        </Row>
      </Section>
      <Section title="Cards and tiles">
        <Card>
          <CardHeader>
            <CardTitle>Weekly report</CardTitle>
            <CardDescription>Runs of the last seven days.</CardDescription>
          </CardHeader>
          <CardContent>
            <div className="grid grid-cols-2 gap-2">
              <StatTile label="Runs" hint="12 more than last week">
                1,284
              </StatTile>
              <StatTile label="Failures" hint="0.4 %">
                5
              </StatTile>
            </div>
          </CardContent>
        </Card>
        <NoticeBar icon={<InfoIcon />}>This project is shared with 4 people.</NoticeBar>
      </Section>
      <Section title="Alerts">
        <Alert>
          <TriangleAlertIcon />
          <AlertTitle>Default</AlertTitle>
          <AlertDescription>Something needs a look.</AlertDescription>
        </Alert>
        <Alert variant="info">
          <InfoIcon />
          <AlertTitle>Info</AlertTitle>
          <AlertDescription>The model catalogue was updated.</AlertDescription>
        </Alert>
        <Alert variant="destructive">
          <TriangleAlertIcon />
          <AlertTitle>Could not save</AlertTitle>
          <AlertDescription>The server did not answer.</AlertDescription>
        </Alert>
      </Section>
      <Section title="Table">
        <Table>
          <TableHeader>
            <TableRow>
              <TableHead>Name</TableHead>
              <TableHead>Status</TableHead>
              <TableHead className="text-right">Tokens</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>
            <TableRow>
              <TableCell>Import orders</TableCell>
              <TableCell>
                <StatusPill state="done" />
              </TableCell>
              <TableCell className="text-right tabular-nums">12,400</TableCell>
            </TableRow>
            <TableRow>
              <TableCell>Nightly sync</TableCell>
              <TableCell>
                <StatusPill state="working" label="Running" />
              </TableCell>
              <TableCell className="text-right tabular-nums">3,020</TableCell>
            </TableRow>
          </TableBody>
        </Table>
      </Section>
      <Section title="Loading and empty">
        <Skeleton className="h-4 w-2/3" />
        <LoadingIndicator message="Loading the project" />
        <div className="flex items-center gap-3">
          <EmptyStateIcon />
          <EmptyStateIcon icon={FileSearchIcon} />
        </div>
      </Section>
      <Section title="Calendar">
        <CalendarDemo />
      </Section>
      <Section title="Resize handles">
        <ResizeDemo />
      </Section>
      <Section title="Overlays">
        <OverlaysDemo />
      </Section>
      <Section title="Brand">
        <Row>
          <BrandMark format="isotype" className="size-10" />
          <BrandMark format="signature" treatment="color" className="h-10" />
        </Row>
        <Row>
          <BrandMark format="signature" treatment="monochrome" className="h-10" />
        </Row>
      </Section>
    </div>
  );
}

function PageAppearanceControls() {
  const { preference, themePackage, theme, appearance, setPreference, setPackage, setSeparate } = useTheme();
  return (
    <div className="flex flex-wrap items-center gap-4">
      <ToggleGroup aria-label="Mode">
        {THEME_MODES.map((mode) => (
          <ToggleGroupItem key={mode} isSelected={preference === mode} onClick={() => setPreference(mode)}>
            {mode === 'light' ? <SunIcon /> : mode === 'dark' ? <MoonIcon /> : null}
            {mode}
          </ToggleGroupItem>
        ))}
      </ToggleGroup>
      <ToggleGroup aria-label="Package">
        {THEME_PACKAGES.map((name) => (
          <ToggleGroupItem key={name} isSelected={themePackage === name} onClick={() => setPackage(theme, name)}>
            {name}
          </ToggleGroupItem>
        ))}
      </ToggleGroup>
      <div className="flex items-center gap-2">
        <Switch id="component-page-separate" checked={appearance.separatePackages} onCheckedChange={setSeparate} />
        <Label htmlFor="component-page-separate">Separate packages</Label>
      </div>
    </div>
  );
}

export function ComponentPage() {
  return (
    <div className="min-h-screen bg-background p-6 text-foreground">
      <header className="mb-6 flex flex-wrap items-center justify-between gap-4">
        <h1 className="text-xl font-semibold">Components</h1>
        <PageAppearanceControls />
      </header>
      <main className="grid grid-cols-[repeat(auto-fit,minmax(26rem,1fr))] gap-4">
        {PREVIEWS.map(({ theme, themePackage }) => (
          <ThemePreview
            key={`${themePackage}-${theme}`}
            theme={theme}
            themePackage={themePackage}
            data-preview-name={`${themePackage}-${theme}`}
            className="rounded-card border bg-background p-4 text-foreground"
          >
            <h2 className="mb-3 text-sm font-semibold">
              {themePackage} · {theme}
            </h2>
            <Components />
          </ThemePreview>
        ))}
      </main>
      <Toaster />
      <GlobalTruncationTooltip />
    </div>
  );
}
