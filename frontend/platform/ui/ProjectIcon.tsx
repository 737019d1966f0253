// A project's icon: its emoji as text, or the line icon of its name in its colour. A missing
// appearance draws the folder in the default colour, and so do an unknown name and colour.
import {
  BookOpen,
  Briefcase,
  ChartColumn,
  Code,
  Coffee,
  Database,
  Flag,
  FlaskConical,
  Folder,
  Globe,
  GraduationCap,
  Heart,
  Landmark,
  Layers,
  Leaf,
  Lightbulb,
  Music,
  Receipt,
  Rocket,
  Scale,
  Shield,
  Star,
  Target,
  Wallet,
  type LucideIcon,
} from 'lucide-react';
import { mergeClassNames } from './mergeClassNames';
import { isProjectColor, isProjectIconName, type ProjectAppearance, type ProjectColor, type ProjectIconName } from './projectAppearance';

export const PROJECT_ICONS: Readonly<Record<ProjectIconName, LucideIcon>> = {
  folder: Folder,
  briefcase: Briefcase,
  chart: ChartColumn,
  wallet: Wallet,
  bank: Landmark,
  receipt: Receipt,
  scale: Scale,
  shield: Shield,
  target: Target,
  rocket: Rocket,
  globe: Globe,
  code: Code,
  database: Database,
  layers: Layers,
  book: BookOpen,
  graduation: GraduationCap,
  lightbulb: Lightbulb,
  flask: FlaskConical,
  heart: Heart,
  star: Star,
  flag: Flag,
  coffee: Coffee,
  music: Music,
  leaf: Leaf,
};

/** The text colour class of each project colour (theme tokens, at least 3:1 on cards and popovers). */
export const PROJECT_COLOR_CLASSES: Readonly<Record<ProjectColor, string>> = {
  default: 'text-muted-foreground',
  red: 'text-project-red',
  orange: 'text-project-orange',
  yellow: 'text-project-yellow',
  green: 'text-project-green',
  blue: 'text-project-blue',
  purple: 'text-project-purple',
  pink: 'text-project-pink',
};

export interface ProjectIconProps {
  appearance: ProjectAppearance | null | undefined;
  className?: string;
}

export function ProjectIcon({ appearance, className }: ProjectIconProps) {
  if (appearance?.type === 'emoji' && appearance.value !== '') {
    return (
      <span
        data-slot="project-icon"
        data-emoji=""
        aria-hidden="true"
        className={mergeClassNames('inline-flex size-4 shrink-0 items-center justify-center font-emoji text-[0.875rem] leading-none', className)}
      >
        {appearance.value}
      </span>
    );
  }
  const name = appearance?.type === 'icon' && isProjectIconName(appearance.value) ? appearance.value : 'folder';
  const color = isProjectColor(appearance?.color) ? appearance.color : 'default';
  const Icon = PROJECT_ICONS[name];
  return (
    <Icon
      data-slot="project-icon"
      data-icon={name}
      data-color={color}
      aria-hidden="true"
      className={mergeClassNames('size-4 shrink-0', PROJECT_COLOR_CLASSES[color], className)}
    />
  );
}
