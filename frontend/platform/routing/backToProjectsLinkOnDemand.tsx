// The way back to the projects as a project's chat header shows it. The header of the start page
// is not a project's, so the link and its texts load on demand; its place is kept until they are in.
import { onDemandModule } from './onDemandModule';
import { CHROME_CONTROL_SIZE_CLASS } from '../ui/chromeClasses';
import { mergeClassNames } from '../ui/mergeClassNames';

const backToProjectsLink = onDemandModule(() => import('./BackToProjectsLink'));

export const BackToProjectsLinkOnDemand = backToProjectsLink.view(
  (module) => module.BackToProjectsLink,
  ({ variant, className }) =>
    variant === 'icon' ? <span aria-hidden="true" className={mergeClassNames('inline-block shrink-0', CHROME_CONTROL_SIZE_CLASS, className)} /> : null,
);
