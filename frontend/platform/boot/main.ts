// The web client's module script.
import '../styles/app.css';
import { startUp } from './startUp';

void startUp();
